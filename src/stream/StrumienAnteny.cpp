#include "stream/StrumienAnteny.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "stream/KoderMp3.h"

namespace pelorix {
namespace {

int64_t TerazNs() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

// About 4.5 s of the mix at 44.1 kHz per source.
constexpr size_t kBlokowPierscienia = 192;
// A source that has mixed nothing for this long no longer leads.
constexpr int64_t kCiszaZrodlaNs = 300'000'000;
// Bytes waiting for the socket beyond about 4 s of the stream are dropped.
constexpr int kZalegleSekund = 4;
constexpr int kCzasPolaczeniaMs = 2000;
constexpr int kNajdluzszaPrzerwaMs = 4000;
constexpr size_t kPaczka = 4096;

}  // namespace

StrumienAnteny::StrumienAnteny(AdresStrumienia adres) : adres_(std::move(adres)) {
  for (auto& p : pierscienie_) p = std::make_unique<PierscienMiksu>(kBlokowPierscienia);
  for (auto& r : reszta_) r.reserve(BlokMiksu::kRamki * 2 * 8);
  watek_ = std::thread([this] { Praca(); });
}

StrumienAnteny::~StrumienAnteny() {
  stop_.store(true, std::memory_order_release);
  if (watek_.joinable()) watek_.join();
}

void StrumienAnteny::Odbierz(int source, const float* frames, unsigned long count, int channels, int rate,
                             int64_t firstFrame) {
  if (source < 0 || source >= kZrodla) return;
  ostatniBlok_[static_cast<size_t>(source)].store(TerazNs(), std::memory_order_relaxed);
  pierscienie_[static_cast<size_t>(source)]->Zapisz(frames, count, channels, rate, firstFrame);
}

void StrumienAnteny::UstawTytul(const std::string& utf8, int source, int64_t frame) {
  std::lock_guard<std::mutex> l(tytulyMutex_);
  doUstawienia_.push_back({utf8, source, frame});
}

std::vector<std::string> StrumienAnteny::WezKomunikaty() {
  std::lock_guard<std::mutex> l(komunikatyMutex_);
  std::vector<std::string> v;
  v.swap(komunikaty_);
  return v;
}

void StrumienAnteny::Komunikat(const std::string& text) {
  std::lock_guard<std::mutex> l(komunikatyMutex_);
  komunikaty_.push_back(text);
}

int64_t StrumienAnteny::RamkiPorzucone() const {
  int64_t n = niewyslane_.load(std::memory_order_relaxed);
  for (const auto& p : pierscienie_) n += p->Porzucone();
  return n;
}

const BlokMiksu* StrumienAnteny::NastepnyBlok(int& source) {
  const int64_t teraz = TerazNs();
  // The first source that is mixing leads; the others join it.
  for (int z = 0; z < kZrodla; ++z) {
    const BlokMiksu* b = pierscienie_[static_cast<size_t>(z)]->Najstarszy();
    if (!b) {
      if (teraz - ostatniBlok_[static_cast<size_t>(z)].load(std::memory_order_relaxed) < kCiszaZrodlaNs) return nullptr;
      continue;
    }
    source = z;
    return b;
  }
  return nullptr;
}

void StrumienAnteny::DodajPozostale(int lead, int frames, int rate, std::vector<float>& stereo) {
  const auto potrzeba = static_cast<size_t>(frames) * 2;
  for (int z = 0; z < kZrodla; ++z) {
    if (z == lead) continue;
    PierscienMiksu& p = *pierscienie_[static_cast<size_t>(z)];
    std::vector<float>& r = reszta_[static_cast<size_t>(z)];
    while (r.size() < potrzeba) {
      const BlokMiksu* inny = p.Najstarszy();
      if (!inny) break;
      // Another rate cannot be added sample by sample: left out.
      if (inny->Czestotliwosc == rate)
        r.insert(r.end(), inny->Dane.begin(), inny->Dane.begin() + inny->Ramki * 2);
      p.Zwolnij();
    }
    const size_t n = std::min(r.size(), potrzeba);
    for (size_t i = 0; i < n; ++i) stereo[i] += r[i];
    r.erase(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n));
    // Devices drift apart: what one runs ahead is not kept for ever.
    if (r.size() > potrzeba * 8) r.clear();
  }
}

bool StrumienAnteny::Polacz(int rate) {
  AdresStrumienia a = adres_;
  a.Czestotliwosc = rate;
  try {
    if (!koder_ || koder_->Czestotliwosc() != rate) koder_ = std::make_unique<KoderMp3>(rate, a.Kbps);
  } catch (const std::exception& e) {
    if (ostatniBlad_ != 3) Komunikat(std::string("Strumień: koder MP3 nie działa (") + e.what() + ")");
    ostatniBlad_ = 3;
    return false;
  }
  const auto wynik = nadajnik_.Polacz(a, kCzasPolaczeniaMs);
  if (wynik == NadajnikIcecast::Wynik::Polaczony) return true;
  // One note an outage (and one more if the reason changes), not one an attempt.
  const int rodzaj = wynik == NadajnikIcecast::Wynik::Odmowa ? 2 : 1;
  if (rodzaj != ostatniBlad_) {
    Komunikat(rodzaj == 2 ? "Strumień: serwer " + a.Opis() +
                              " odrzucił nadawanie: złe hasło lub użytkownik, albo punkt zajęty (" + nadajnik_.Blad() + ")"
                          : "Strumień: brak połączenia z serwerem " + a.Opis() + " (" + nadajnik_.Blad() + ")");
  }
  ostatniBlad_ = rodzaj;
  return false;
}

void StrumienAnteny::WyslijTytul(const std::string& tekst) {
  obecnyTytul_ = tekst;
  if (!nadajnik_.Polaczony()) return;
  if (nadajnik_.UstawTytul(tekst))
    tytuly_.fetch_add(1, std::memory_order_relaxed);
  else
    Komunikat("Strumień: serwer nie przyjął tytułu (" + nadajnik_.Blad() + ")");
}

bool StrumienAnteny::Nalezny(const Tytul& t, int zrodlo, int64_t koniec) {
  return t.Ramka < 0 || t.Zrodlo != zrodlo || t.Ramka < koniec;
}

void StrumienAnteny::Praca() {
  std::vector<float> stereo(BlokMiksu::kRamki * 2);
  std::vector<uint8_t> mp3;
  mp3.reserve(64 * 1024);
  int64_t zakodowane = 0;  // frames in mp3
  int64_t nastepnaProba = 0;
  int przerwaMs = 250;
  while (!stop_.load(std::memory_order_acquire)) {
    int zrodlo = 0;
    const BlokMiksu* b = NastepnyBlok(zrodlo);
    if (!b) {
      // About a sound card's period: a title is late by no more than this.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    const int ramki = b->Ramki;
    const int rate = b->Czestotliwosc;
    const int64_t koniec = b->Pierwsza + ramki;
    const int64_t czasBloku = b->Czas;
    std::copy(b->Dane.begin(), b->Dane.begin() + ramki * 2, stereo.begin());
    pierscienie_[static_cast<size_t>(zrodlo)]->Zwolnij();
    DodajPozostale(zrodlo, ramki, rate, stereo);

    if (!nadajnik_.Polaczony() && TerazNs() >= nastepnaProba) {
      if (Polacz(rate)) {
        polaczony_.store(true, std::memory_order_release);
        przerwaMs = 250;
        Komunikat("Strumień: nadawanie do " + adres_.Opis());
        ostatniBlad_ = 0;
        // The listeners see what is on air at once.
        if (!obecnyTytul_.empty()) WyslijTytul(obecnyTytul_);
      } else {
        nastepnaProba = TerazNs() + int64_t{przerwaMs} * 1'000'000;
        przerwaMs = std::min(przerwaMs * 2, kNajdluzszaPrzerwaMs);
      }
    }
    // Whether a title falls in this block: what is encoded goes out before it.
    bool tytulWBloku = false;
    {
      std::lock_guard<std::mutex> l(tytulyMutex_);
      tytulWBloku = !doUstawienia_.empty() && Nalezny(doUstawienia_.front(), zrodlo, koniec);
    }
    if (nadajnik_.Polaczony()) {
      if (koder_->Czestotliwosc() != rate) {
        // The mix changed its rate: the server gets the new one with a new connection.
        nadajnik_.Rozlacz();
        polaczony_.store(false, std::memory_order_release);
        nastepnaProba = 0;
        mp3.clear();
        zakodowane = 0;
        continue;
      }
      koder_->Koduj(stereo.data(), ramki, mp3);
      zakodowane += ramki;
      const size_t limit = static_cast<size_t>(adres_.Kbps) * 125 * kZalegleSekund;
      // Sent a few kilobytes at a time, not a socket write a period.
      if (mp3.size() >= kPaczka || tytulWBloku) {
        if (nadajnik_.Zalegle() > limit) {
          niewyslane_.fetch_add(zakodowane, std::memory_order_relaxed);
        } else if (nadajnik_.Wyslij(mp3.data(), mp3.size())) {
          wyslane_.fetch_add(zakodowane, std::memory_order_relaxed);
        } else {
          polaczony_.store(false, std::memory_order_release);
          niewyslane_.fetch_add(zakodowane, std::memory_order_relaxed);
          Komunikat("Strumień: połączenie z serwerem " + adres_.Opis() + " przerwane (" + nadajnik_.Blad() + ")");
          ostatniBlad_ = 1;
          nastepnaProba = TerazNs() + int64_t{przerwaMs} * 1'000'000;
        }
        mp3.clear();
        zakodowane = 0;
      }
    } else {
      niewyslane_.fetch_add(ramki, std::memory_order_relaxed);
    }

    // Titles whose first frame is in what was just sent (or of another
    // source, or due at once).
    for (;;) {
      Tytul t;
      {
        std::lock_guard<std::mutex> l(tytulyMutex_);
        if (doUstawienia_.empty()) break;
        const Tytul& pierwszy = doUstawienia_.front();
        if (!Nalezny(pierwszy, zrodlo, koniec)) break;
        t = std::move(doUstawienia_.front());
        doUstawienia_.pop_front();
      }
      WyslijTytul(t.Tekst);
      if (t.Ramka >= 0 && t.Zrodlo == zrodlo && nadajnik_.Polaczony())
        opoznienieTytulu_.store((TerazNs() - czasBloku) / 1000, std::memory_order_relaxed);
    }
  }
  nadajnik_.Rozlacz();
}

}  // namespace pelorix
