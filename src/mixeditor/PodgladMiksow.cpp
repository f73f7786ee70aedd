#include "mixeditor/PodgladMiksow.h"

#include <algorithm>

#include "audio/Outputs.h"
#include "mixeditor/EdycjaMiksow.h"
#include "station/Program.h"

namespace pelorix {
namespace {

constexpr std::array<int, 8> kKolejnosc{2, 1, 3, 4, 5, 6, 7, 8};
bool Muzyczna(int n) { return n == 1 || n == 2 || n == 7 || n == 8; }

}  // namespace

PodgladMiksow::PodgladMiksow(Program& p, EdycjaMiksow& e, Wyjscia& wyjscia)
    : p_(p), e_(e), wyjscia_(wyjscia), otwieracz_(p.Zegar) {}

PodgladMiksow::~PodgladMiksow() {
  otwieracz_.Anuluj();
  timer_.Reset();
  for (auto& k : kanaly_) k.reset();
  for (auto& m : miksery_) m.reset();
}

void PodgladMiksow::Zwolnij(int n) {
  plik_[n].clear();
  TDSMixerChannel* k = kanaly_[n].get();
  if (!k) return;
  try {
    k->Stop();
    k->CloseFile();
  } catch (const std::exception&) {
  }
}

void PodgladMiksow::Przygotuj() {
  for (int n = 1; n <= EdycjaMiksow::kSciezki; ++n) {
    const SciezkaMiksu& t = e_.S[n];
    std::string plik;
    if (t.Jest && !t.Zastepczy && !t.Adr.empty())
      if (const auto native = p_.Dyski().Resolve(t.Adr)) plik = native->string();
    if (!miksery_[n]) miksery_[n] = wyjscia_.OpenPflOutput();
    if (!kanaly_[n]) {
      kanaly_[n] = std::make_unique<TDSMixerChannel>(*miksery_[n]);
      kanaly_[n]->Nazwa = "miks" + std::to_string(n);
    }
    if (plik == plik_[n]) continue;  // open already, or being opened
    Zwolnij(n);
    plik_[n] = plik;
    if (plik.empty()) continue;
    otwieracz_.Zadaj(plik, [this, n, plik](std::unique_ptr<TAudioFileReader> reader) {
      if (plik_[n] != plik) return;  // the track has another file by now
      if (!reader) {
        plik_[n].clear();  // tried again at the next start
        return;
      }
      try {
        kanaly_[n]->Open(std::move(reader));
      } catch (const std::exception&) {
        // A file the channel cannot play stays silent in the preview.
      }
    });
  }
}

void PodgladMiksow::Start() {
  if (gra_) return;
  Przygotuj();
  gra_ = true;
  timer_ = Timer(p_.Zegar, kTik, [this] { Tik(); });
}

void PodgladMiksow::Stop() {
  timer_.Reset();
  for (auto& k : kanaly_) {
    if (!k) continue;
    try {
      k->Stop();
      if (k->Reader()) k->SetPosition(0);
    } catch (const std::exception&) {
    }
  }
  gra_ = false;
}

void PodgladMiksow::Tik() {
  if (!gra_) return;
  try {
    // 1. The preview time from the first channel that plays.
    int64_t b = e_.Pozycja + kTik;
    for (int n : kKolejnosc)
      if (kanaly_[n] && kanaly_[n]->Playing) {
        b = kanaly_[n]->Position() + e_.S[n].Start;
        break;
      }
    e_.Pozycja = b;
    // 2. Tracks whose span the preview entered start.
    for (int n = 1; n <= EdycjaMiksow::kSciezki; ++n) {
      const SciezkaMiksu& t = e_.S[n];
      TDSMixerChannel& k = *kanaly_[n];
      if (!k.Reader() || k.Playing || b < t.NowyPoczatek || b >= t.NowyKoniec) continue;
      k.SetPosition(b - t.Start);
      k.SetVolume(Muzyczna(n) ? -10000 : t.Wzm);
      k.Play();
    }
    // 4. The ducks of the overlays that play (and of a link being recorded).
    int32_t kaczka = 0;
    for (int n = 3; n <= 6; ++n)
      if (kanaly_[n]->Playing) kaczka += e_.Kaczka(n, b);
    if (SlotNagrania == 3 || SlotNagrania == 4) kaczka += e_.S[SlotNagrania].Kac;
    // 3. Levels.
    for (int n = 1; n <= EdycjaMiksow::kSciezki; ++n) {
      TDSMixerChannel& k = *kanaly_[n];
      if (!k.Playing) continue;
      const SciezkaMiksu& t = e_.S[n];
      int32_t v;
      if (Muzyczna(n))
        v = std::clamp(e_.PoziomMuzyki(n, b) + kaczka, -10000, 0);
      else if (n == 3 || n == 4)
        v = b >= t.NowyPoczatek && b < t.NowyKoniec ? t.Wzm : -10000;
      else
        continue;
      if (v != k.Volume) k.SetVolume(v);
    }
    // 5. The automatic stop near the window's right edge.
    if (b > e_.CzasPiksela(e_.Szerokosc) - 200 * e_.Zoom) Stop();
  } catch (const std::exception&) {
    // A channel that fails ends the preview; nothing escapes the tick.
    Stop();
  }
  if (PoTiku) PoTiku();
}

}  // namespace pelorix
