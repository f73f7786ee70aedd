// The mix editor's changes applied to the playlist.
#include <algorithm>
#include <numeric>

#include "core/CodePages.h"
#include "station/Program.h"
#include "core/Text.h"
#include "mixeditor/EdycjaMiksow.h"

namespace pelorix {

// Writes the edited join into the working copy (Kopia, Emi, Pochodzenie), not yet into the
// playlist: slot 1 is the outgoing item, slot 2 the incoming one, and slots 3 and 4 are the
// overlays. Returns false, changing nothing, when the overlays would take the count past
// kMaxPozycji.
bool EdycjaMiksow::Zastosuj() {
  // Room first: a new overlay item needs a free slot.
  int nowe = 0;
  // A slot is new when it holds a link but had no item (BylaPozycja 0).
  for (int n : {3, 4})
    if (S[n].Jest && BylaPozycja[n] == 0) ++nowe;
  int usuniete = 0;
  for (int n : {3, 4})
    if (!S[n].Jest && BylaPozycja[n] != 0) ++usuniete;
  // Example: Liczba already at kMaxPozycji, slot 3 newly filled and slot 4 unchanged gives
  // kMaxPozycji + 1, which is refused.
  if (Liczba + nowe - usuniete > kMaxPozycji) {
    p_.Dlg.PokazBlad(T("Brak pamięci"), T("Dopuszczalna liczba pozycji: ") + std::to_string(kMaxPozycji));
    return false;
  }

  const SciezkaMiksu& r1 = S[1];
  const SciezkaMiksu& r2 = S[2];
  PozycjaType& p1 = Kopia[static_cast<size_t>(r1.Indeks)];
  // Mix is the overlap of the two items: r1.NowyKoniec 185000 and r2.Start 180000 give 5000 ms.
  // The other marks are offsets from each link's own start.
  p1.Mix = static_cast<int32_t>(r1.NowyKoniec - r2.Start);
  p1.NwK = static_cast<int32_t>(r1.NowyKoniec - r1.Start);
  p1.FOu = static_cast<int32_t>(r1.PoczatekFOu - r1.Start);
  p1.Out = r1.Out;
  // Moving the incoming item's start moves every later timed item by the same amount: an old
  // emission of 180000 and a new start of 178000 shift them all by -2000. An Emi of -1 marks an
  // item without time and is skipped.
  const int64_t przesuniecie = r2.Start - Emi[static_cast<size_t>(r2.Indeks)];
  PozycjaType& p2 = Kopia[static_cast<size_t>(r2.Indeks)];
  Emi[static_cast<size_t>(r2.Indeks)] = r2.Start;
  p2.NwP = static_cast<int32_t>(r2.NowyPoczatek - r2.Start);
  p2.FIn = static_cast<int32_t>(r2.KoniecFIn - r2.Start);
  p2.Int = r2.Int;
  for (int i = r2.Indeks + 1; i <= Liczba; ++i)
    if (Emi[static_cast<size_t>(i)] >= 0) Emi[static_cast<size_t>(i)] += przesuniecie;

  // The overlays are rebuilt first, then emptied slots lose their items,
  // the highest index first, so no index in use moves under them.
  std::vector<int> doUsuniecia;
  for (int n : {3, 4}) {
    const SciezkaMiksu& t = S[n];
    if (!t.Jest) {
      if (BylaPozycja[n] != 0) doUsuniecia.push_back(BylaPozycja[n]);
      continue;
    }
    int i = BylaPozycja[n];
    if (i == 0) {
      // A new overlay is appended after the last item. Origin 0 marks it as not taken from the
      // playlist, so DoPlaylisty copies it whole instead of merging it.
      i = ++Liczba;
      Pochodzenie[static_cast<size_t>(i)] = 0;
    }
    PozycjaType it;
    // BRK and WHI keep their type; any other colour becomes a DJ item.
    it.Typ = t.Kolor == kTypBRK ? kTypBRK : t.Kolor == kTypWHI ? kTypWHI : kTypDJ;
    it.Tyt = CutTo(t.Tytul, pojemnosc::Tyt);
    it.Utwor = CutTo(t.Tytul, pojemnosc::Utwor);
    it.Adr = t.Adr;
    it.Trw = t.Czas;
    it.NwP = static_cast<int32_t>(t.NowyPoczatek - t.Start);
    it.NwK = static_cast<int32_t>(t.NowyKoniec - t.Start);
    it.Mix = 0;
    it.Wzm = t.Wzm;
    it.Kac = t.Kac;
    it.KFI = static_cast<int32_t>(t.KoniecKFI - t.Start);
    it.KFO = static_cast<int32_t>(t.PoczatekKFO - t.Start);
    Kopia[static_cast<size_t>(i)] = it;
    Emi[static_cast<size_t>(i)] = t.Start;
  }
  // Erasing in descending order, 7 before 5, leaves index 5 still pointing at the same item.
  std::sort(doUsuniecia.rbegin(), doUsuniecia.rend());
  for (int i : doUsuniecia) {
    Kopia.erase(Kopia.begin() + i);
    // Each erase is matched by a push_back, so the later loops up to kMaxPozycji still find every
    // index.
    Kopia.push_back(PozycjaType{});
    Emi.erase(Emi.begin() + i);
    Emi.push_back(-1);
    Pochodzenie.erase(Pochodzenie.begin() + i);
    Pochodzenie.push_back(0);
    --Liczba;
  }

  // A stable order by emission time: items sharing a time keep their order.
  p_.Dlg.StanStart(T("Sortowanie playlisty"), "", false);
  std::vector<int> kolejnosc(static_cast<size_t>(Liczba));
  std::iota(kolejnosc.begin(), kolejnosc.end(), 1);
  // An Emi of -1 compares lower than any time, so untimed items come first.
  std::stable_sort(kolejnosc.begin(), kolejnosc.end(), [&](int a, int b) {
    return Emi[static_cast<size_t>(a)] < Emi[static_cast<size_t>(b)];
  });
  std::vector<PozycjaType> kopia(Kopia.size());
  std::vector<int64_t> emi(Emi.size(), -1);
  std::vector<int> poch(Pochodzenie.size(), 0);
  // Index 0 stays in place. The sorted items fill 1..Liczba, and every slot after them is a
  // default item with Emi -1 and origin 0.
  kopia[0] = Kopia[0];
  for (int k = 0; k < Liczba; ++k) {
    const size_t z = static_cast<size_t>(kolejnosc[static_cast<size_t>(k)]);
    kopia[static_cast<size_t>(k + 1)] = std::move(Kopia[z]);
    emi[static_cast<size_t>(k + 1)] = Emi[z];
    poch[static_cast<size_t>(k + 1)] = Pochodzenie[z];
  }
  Kopia = std::move(kopia);
  Emi = std::move(emi);
  Pochodzenie = std::move(poch);
  for (int i = 1; i <= Liczba; ++i) {
    const int64_t e = Emi[static_cast<size_t>(i)];
    // The item gets the absolute time through ZawinCzas; -1 stays -1.
    Kopia[static_cast<size_t>(i)].Emi = e < 0 ? -1 : ZawinCzas(e);
  }
  p_.Dlg.StanKoniec();
  // The cursor stays on its item.
  for (int i = 1; i <= Liczba; ++i)
    if (Pochodzenie[static_cast<size_t>(i)] == p_.Lista.Biezaca && p_.Lista.Biezaca != 0) Kursor = i;
  Zmieniony = false;
  return true;
}

// Three-way merge of one item. It starts from teraz, the playlist as it is now, and takes from po
// each field that differs between przed and po. Fields the editor left alone keep whatever the
// playlist holds.
PozycjaType ZmianyEdytora(const PozycjaType& przed, const PozycjaType& po, const PozycjaType& teraz) {
  PozycjaType w = teraz;
  const auto wez = [&](auto PozycjaType::*pole) {
    if (po.*pole != przed.*pole) w.*pole = po.*pole;
  };
  wez(&PozycjaType::Aut);
  wez(&PozycjaType::Ide);
  wez(&PozycjaType::Adr);
  // Each braced list must hold member pointers of one type, because the loop variable is deduced
  // from it. A field of another type needs its own wez call or its own list.
  for (auto pole : {&PozycjaType::Emi, &PozycjaType::Trw, &PozycjaType::NwP, &PozycjaType::FIn, &PozycjaType::NwK,
                    &PozycjaType::FOu, &PozycjaType::Mix, &PozycjaType::Int, &PozycjaType::Out, &PozycjaType::Wzm,
                    &PozycjaType::Kac, &PozycjaType::KFI, &PozycjaType::KFO})
    wez(pole);
  for (auto pole : {&PozycjaType::Tyt, &PozycjaType::Utwor, &PozycjaType::Plyta, &PozycjaType::Wyk,
                    &PozycjaType::Kompozytor, &PozycjaType::Autor, &PozycjaType::Producent, &PozycjaType::Rok,
                    &PozycjaType::Zak, &PozycjaType::Tempo})
    wez(pole);
  // The emission marks belong to the engine; the editor changes the class.
  const uint8_t klasa = static_cast<uint8_t>(~kZnakEmisji);
  // Only the class bits are compared; when they differ, the class from po is joined with the
  // emission bits from teraz.
  if ((po.Typ & klasa) != (przed.Typ & klasa))
    w.Typ = static_cast<uint8_t>((po.Typ & klasa) | (teraz.Typ & kZnakEmisji));
  return w;
}

// Moves the working copy into the playlist and expects Zastosuj to have run. Indices the playlist
// keeps (cursor, next item, players) follow their items, each item is merged through
// ZmianyEdytora, and afterwards Kopia, Oryginal and the playlist are equal.
void EdycjaMiksow::DoPlaylisty() {
  Playlista& l = p_.Lista;
  // Where each item of the playlist went: indices follow their items.
  std::vector<int> gdzie(static_cast<size_t>(kMaxPozycji) + 1, 0);
  for (int i = 1; i <= Liczba; ++i) {
    const int z = Pochodzenie[static_cast<size_t>(i)];
    // gdzie maps an old playlist index to its new one; 0 means the item is gone.
    if (z > 0 && z <= kMaxPozycji) gdzie[static_cast<size_t>(z)] = i;
  }
  // Example: Biezaca 7 was removed and item 8, now at 9, survived, so the cursor goes to 9. With
  // no later survivor it falls back to min(7, Liczba).
  auto przenies = [&](int stary) {
    if (stary <= 0 || stary > kMaxPozycji) return stary;
    if (gdzie[static_cast<size_t>(stary)] != 0) return gdzie[static_cast<size_t>(stary)];
    // A removed item: the next one that is still there takes its place.
    for (int s = stary + 1; s <= l.Liczba; ++s)
      if (gdzie[static_cast<size_t>(s)] != 0) return gdzie[static_cast<size_t>(s)];
    return std::min(stary, Liczba);
  };
  const int biezaca = przenies(l.Biezaca);
  const int nastepna = przenies(l.Nastepna);
  for (int k = 1; k <= 4; ++k) {
    int32_t& poz = l.Odtwarzacz[static_cast<size_t>(k)].PozycjaListy;
    // A player whose item was removed gets 0.
    if (poz > 0 && poz <= kMaxPozycji) poz = gdzie[static_cast<size_t>(poz)];
  }
  // Each item takes only what the editor changed in it; the rest (an
  // emission mark the engine set meanwhile) stays as the playlist has it.
  std::vector<PozycjaType> nowe(static_cast<size_t>(kMaxPozycji) + 1);
  for (int i = 0; i <= Liczba; ++i) {
    const PozycjaType& k = Kopia[static_cast<size_t>(i)];
    const int z = i == 0 ? 0 : Pochodzenie[static_cast<size_t>(i)];
    // New overlays (origin 0) are written as built. Every other slot, index 0 included, is merged
    // against Oryginal and the live playlist.
    if (i > 0 && (z <= 0 || z > kMaxPozycji || static_cast<size_t>(z) >= Oryginal.size()))
      nowe[static_cast<size_t>(i)] = k;
    else
      nowe[static_cast<size_t>(i)] = ZmianyEdytora(Oryginal[static_cast<size_t>(z)], k, l[z]);
  }
  // Every slot up to kMaxPozycji is written, so slots past the new Liczba become default items.
  for (int i = 0; i <= kMaxPozycji; ++i) l[i] = std::move(nowe[static_cast<size_t>(i)]);
  l.Liczba = Liczba;
  l.Biezaca = biezaca;
  l.Nastepna = nastepna;
  // The working copy now mirrors the playlist.
  std::iota(Pochodzenie.begin(), Pochodzenie.end(), 0);
  for (int i = 0; i <= kMaxPozycji; ++i) Kopia[static_cast<size_t>(i)] = Oryginal[static_cast<size_t>(i)] = l[i];
}

// Overlay files marked for copying, slot 3 first.
std::vector<std::string> EdycjaMiksow::DoSkopiowania() const {
  std::vector<std::string> pliki;
  for (int n : {3, 4})
    if (S[n].Jest && S[n].DoKopii) pliki.push_back(S[n].Adr);
  return pliki;
}

}  // namespace pelorix
