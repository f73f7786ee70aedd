// The database's file: writing it piece by piece and reading it back.
#include "library/BazaNagran.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/CodePages.h"
#include "core/SafeFile.h"
#include "core/Text.h"

namespace pelorix {
namespace {

// A number of the file: invalid gives 0, the rest is kept within 0..65535.
uint16_t Licznik(std::string_view s) {
  const auto v = ParseInt(s);
  if (!v) {
    // Longer than 32 bits, but a plain decimal number: the top of the range.
    const bool digits = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? 65535 : 0;
  }
  return static_cast<uint16_t>(std::clamp(*v, 0, 65535));
}

// The value of a line: after the first "=", without surrounding spaces;
// empty for a comment line or a line without "=".
std::string_view Wartosc(std::string_view line) {
  if (!line.empty() && line.front() == ';') return {};
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  return TrimSpaces(line.substr(eq + 1));
}

// A text value as the entry keeps it: a carriage return inside becomes a
// space, as the writer would make it, and it is cut to its field without
// surrounding spaces, so what is read is written and read back unchanged.
std::string Tekst(std::string_view value, size_t cap) {
  std::string t(value);
  for (char& c : t)
    if (c == '\r') c = ' ';
  return std::string(TrimSpaces(CutTo(TrimSpaces(t), cap)));
}

// True when a text holds CR or LF; eight bytes at a time.
bool ZlamanieWiersza(std::string_view s) {
  constexpr uint64_t kJedynki = 0x0101010101010101ull, kGorne = 0x8080808080808080ull;
  const auto holds = [](uint64_t w, uint8_t c) {
    const uint64_t x = w ^ (kJedynki * c);
    return ((x - kJedynki) & ~x & kGorne) != 0;
  };
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (holds(w, '\r') || holds(w, '\n')) return true;
  }
  for (; i < s.size(); ++i)
    if (s[i] == '\r' || s[i] == '\n') return true;
  return false;
}

// Writes lines straight into a buffer of its own and hands it on whenever
// the next entry might not fit, so the whole file is never held at once.
// The pieces are large: each costs the file system a write call.
class Pisarz {
 public:
  // The longest number a line holds (int32 with its sign).
  static constexpr size_t kCyfry = 11;
  static constexpr size_t kKawalek = 256 * 1024;

  explicit Pisarz(const std::function<void(std::string_view)>& oddaj) : oddaj_(oddaj), out_(kKawalek, '\0') {
    at_ = out_.data();
  }
  // Room for n more bytes: what is written so far is handed on first when
  // they would not fit, and the buffer grows only for a longer entry.
  void Miejsce(size_t n) {
    if (static_cast<size_t>(at_ - out_.data()) + n <= out_.size()) return;
    Oddaj();
    if (n > out_.size()) out_.resize(n);
    at_ = out_.data();
  }
  template <size_t N>
  void Linia(const char (&key)[N], std::string_view text) {
    std::memcpy(at_, key, N - 1);
    at_ += N - 1;
    char* const from = at_;
    Kopiuj(text.data(), text.size());
    // A line break inside a text would shift every following line.
    if (ZlamanieWiersza(text)) std::replace_if(from, at_, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    Koniec();
  }
  template <size_t N>
  void Liczba(const char (&key)[N], int64_t value) {
    std::memcpy(at_, key, N - 1);
    at_ += N - 1;
    at_ = std::to_chars(at_, at_ + kCyfry, value).ptr;
    Koniec();
  }
  // Hands on what is written and starts the buffer again.
  void Oddaj() {
    if (at_ != out_.data()) oddaj_(std::string_view(out_.data(), static_cast<size_t>(at_ - out_.data())));
    at_ = out_.data();
  }

 private:
  // The texts are short: copied in place with a few (overlapping) moves
  // rather than a call each.
  void Kopiuj(const char* s, size_t n) {
    char* const d = at_;
    at_ += n;
    if (n >= 16) {
      for (size_t i = 0; i + 16 <= n; i += 16) std::memcpy(d + i, s + i, 16);
      std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
      uint64_t a, b;
      std::memcpy(&a, s, 8);
      std::memcpy(&b, s + n - 8, 8);
      std::memcpy(d, &a, 8);
      std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
      uint32_t a, b;
      std::memcpy(&a, s, 4);
      std::memcpy(&b, s + n - 4, 4);
      std::memcpy(d, &a, 4);
      std::memcpy(d + n - 4, &b, 4);
    } else if (n > 0) {
      d[0] = s[0];
      d[n / 2] = s[n / 2];
      d[n - 1] = s[n - 1];
    }
  }
  void Koniec() {
    at_[0] = '\r';
    at_[1] = '\n';
    at_ += 2;
  }
  const std::function<void(std::string_view)>& oddaj_;
  std::string out_;
  char* at_ = nullptr;
};

}  // namespace

std::string BazaNagran::Zapisz() const {
  std::string out;
  Zapisz([&](std::string_view kawalek) { out += kawalek; });
  return out;
}

std::error_code BazaNagran::ZapiszPlik(const std::filesystem::path& plik) const {
  SafeFileWriter w(plik);
  Zapisz([&](std::string_view kawalek) { w.Write(kawalek); });
  return w.Finish();
}

void BazaNagran::Zapisz(const std::function<void(std::string_view)>& oddaj) const {
  const std::string naglowek1 = T("; Baza nagrań Brenhall"), naglowek3 = T("; Liczba nagrań w bazie danych");
  // The keys, line ends and numbers at their longest of one entry.
  constexpr size_t kWpis = sizeof("; -------------------------") + sizeof("Tytul=") + sizeof("Artysta=") +
                           sizeof("Czas=") + sizeof("Adres=") + sizeof("Nastroj=") + sizeof("Narodowosc=") +
                           sizeof("Jakosc=") + sizeof("Gender=") + sizeof("Typ=") + sizeof("TytIndx=") +
                           sizeof("WykIndx=") + sizeof("CzsIndx=") + sizeof("Emisji=") + 14 + 4 * Pisarz::kCyfry;
  Pisarz w(oddaj);
  w.Miejsce(naglowek1.size() + naglowek3.size() + 256);
  w.Linia("", naglowek1);
  w.Linia("", "WERSJA=1");
  w.Linia("", naglowek3);
  w.Liczba("POZYCJI=", Liczba());
  w.Linia("", ";");
  w.Linia("", "; Nagrania:");
  w.Liczba("PoczTytIndx=", PoczTytIndx);
  w.Liczba("PoczWykIndx=", PoczWykIndx);
  w.Liczba("PoczCzsIndx=", PoczCzsIndx);
  // After sorting, the entries' longer texts lie on the heap in the order
  // they were made, not in the entries' order: each is fetched a few
  // entries ahead, so writing does not wait for memory at every entry.
  constexpr size_t kNaprzod = 6;
  const size_t n = Pozycje.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kNaprzod < n) {
      const PozycjaBazy& q = Pozycje[i + kNaprzod];
      for (const std::string* t : {&q.Tytul, &q.Artysta, &q.Adres, &q.Nastroj, &q.Narodowosc, &q.Jakosc, &q.Gender, &q.Typ})
        __builtin_prefetch(t->data());
    }
    const PozycjaBazy& p = Pozycje[i];
    w.Miejsce(kWpis + p.Tytul.size() + p.Artysta.size() + p.Czas.size() + p.Adres.size() + p.Nastroj.size() +
              p.Narodowosc.size() + p.Jakosc.size() + p.Gender.size() + p.Typ.size());
    w.Linia("; -------------------------", "");
    w.Linia("Tytul=", p.Tytul);
    w.Linia("Artysta=", p.Artysta);
    w.Linia("Czas=", p.Czas);
    w.Linia("Adres=", p.Adres);
    w.Linia("Nastroj=", p.Nastroj);
    w.Linia("Narodowosc=", p.Narodowosc);
    w.Linia("Jakosc=", p.Jakosc);
    w.Linia("Gender=", p.Gender);
    w.Linia("Typ=", p.Typ);
    w.Liczba("TytIndx=", p.TytIndx);
    w.Liczba("WykIndx=", p.WykIndx);
    w.Liczba("CzsIndx=", p.CzsIndx);
    w.Liczba("Emisji=", p.Emisji);
  }
  w.Oddaj();
}

void BazaNagran::Czytaj(std::string_view bytes) {
  Wyczysc();
  PoczTytIndx = PoczWykIndx = PoczCzsIndx = 0;
  // Empty lines at the end of the file are no entry (nor part of one).
  const size_t last = bytes.find_last_not_of("\r\n");
  if (last == std::string_view::npos) {
    bytes = {};
  } else if (const size_t end = bytes.find('\n', last); end != std::string_view::npos) {
    bytes = bytes.substr(0, end + 1);
  }
  size_t pos = 0;
  int line = 0;
  const auto next = [&](std::string_view& out) {
    if (pos >= bytes.size()) return false;
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    out = bytes.substr(pos, end - pos);
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    pos = end + 1;
    ++line;
    return true;
  };
  std::string_view l;
  while (line < 6 && next(l)) {
  }
  const auto carried = [](std::string_view v) {
    const auto n = ParseInt(v);
    return n ? *n : 0;
  };
  if (next(l)) PoczTytIndx = carried(Wartosc(l));
  if (next(l)) PoczWykIndx = carried(Wartosc(l));
  if (next(l)) PoczCzsIndx = carried(Wartosc(l));
  while (Liczba() < kMaxBazy && next(l)) {
    PozycjaBazy p;
    std::string* texts[] = {&p.Tytul, &p.Artysta, &p.Czas, &p.Adres, &p.Nastroj, &p.Narodowosc, &p.Jakosc, &p.Gender,
                            &p.Typ};
    const size_t caps[] = {pojemnoscBazy::Tytul, pojemnoscBazy::Artysta, pojemnoscBazy::Czas, pojemnoscBazy::Adres,
                           pojemnoscBazy::Cecha, pojemnoscBazy::Cecha,   pojemnoscBazy::Cecha, pojemnoscBazy::Cecha,
                           pojemnoscBazy::Cecha};
    uint16_t* numbers[] = {&p.TytIndx, &p.WykIndx, &p.CzsIndx, &p.Emisji};
    bool more = true;
    for (size_t i = 0; i < 9 && more; ++i) {
      more = next(l);
      if (more) *texts[i] = Tekst(Wartosc(l), caps[i]);
    }
    for (size_t i = 0; i < 4 && more; ++i) {
      more = next(l);
      if (more) *numbers[i] = Licznik(Wartosc(l));
    }
    // The reader drops the space the writer puts before one-digit minutes;
    // it goes back, so a file read and written again stays byte for byte.
    if (p.Czas.size() == 4 && p.Czas[1] == ':') p.Czas.insert(0, 1, ' ');
    Pozycje.push_back(std::move(p));
  }
  OdbudujPozycje();
  BazaWczytana = true;
}

}  // namespace pelorix
