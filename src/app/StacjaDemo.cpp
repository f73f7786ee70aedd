/*
 * Builds a demo station on disk. It checks the target folder, writes a minimal configuration that
 * maps drive C: onto it, and starts a headless program that reads that configuration and rewrites
 * it with autostart on. It then synthesizes one WAV per entry of the recordings table, describes
 * each one, fills the playlist with them and chains their emission times. The list is saved both
 * as DEMO.MIX and AWARIA.MIX, with a flag file beside them. The seeds are the same on every run,
 * so each run makes the same audio.
 */
#include "app/StacjaDemo.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <sstream>
#include <vector>

#include "app/HeadlessProgram.h"
#include "core/CodePages.h"
#include "core/SafeFile.h"
#include "core/Paths.h"
#include "station/StartUp.h"
#include "playlist/Harmonogram.h"
#include "playlist/PlikMix.h"
#include "recordings/TimeTexts.h"
#include "recordings/WavDescription.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;

// Sample rate of every generated recording: PlikWav writes it into the header, and the synthesis
// uses it to turn seconds into samples.
constexpr int kCzestotliwosc = 22050;
constexpr double kPi = 3.14159265358979323846;

// Picks the synthesis branch in Syntezuj.
enum class Brzmienie { Muzyka, Sygnal, Reklama, Glos };

struct NagranieDemo {
  // Copied into the playlist item's type.
  uint8_t Typ;
  const char* Plik;  // logical, under C:
  const char* Tytul;
  const char* Wykonawca;
  // Length, which sets the buffer size: Sekundy * 22050 samples.
  int Sekundy;
  Brzmienie Rodzaj;
  int Ton;          // base note, semitones from A 220 Hz
  int IntroS = 0;   // intro marker, s
  int MixS = 0;     // the next item starts this long before the end, s
  int32_t Kaczka = 0;  // level of players 1 and 2 under this item (DJ links)
};

// One hour of a small station: music with intros and crossfades, a whisper
// over an intro, DJ links, a commercial block, a promo, a sponsor credit.
const NagranieDemo kNagrania[] = {
    {kTypJNG, "JINGLE\\STACJA.WAV", "Pelorix - sygnał stacji", "Pelorix", 5, Brzmienie::Sygnal, 3},
    {kTypSND, "MUZYKA\\PORANEK.WAV", "Poranna melodia", "Kwartet Demo", 38, Brzmienie::Muzyka, 0, 6, 3},
    {kTypSND, "MUZYKA\\WALC.WAV", "Wiosenny walc", "Orkiestra Próbna", 34, Brzmienie::Muzyka, 5, 4, 3},
    {kTypDJ, "DJ\\ZAPOW1.WAV", "Zapowiedź prezentera", "Prezenter", 9, Brzmienie::Glos, -12},
    {kTypWHI, "DJ\\SZEPT1.WAV", "Tytuł na wstępie", "Prezenter", 5, Brzmienie::Glos, -10, 0, 0, -1200},
    {kTypSND, "MUZYKA\\KOLYSANK.WAV", "Nocna kołysanka", "Trio Syntezatorów", 40, Brzmienie::Muzyka, -2, 7, 3},
    {kTypREK, "REKLAMY\\PIEKARNI.WAV", "Piekarnia Pod Kłosem", "Reklama", 14, Brzmienie::Reklama, 7},
    {kTypREK, "REKLAMY\\KWIATY.WAV", "Kwiaciarnia Róża", "Reklama", 12, Brzmienie::Reklama, 2},
    {kTypPRO, "JINGLE\\AUDYCJA.WAV", "Zapowiedź audycji", "Pelorix", 8, Brzmienie::Sygnal, 8},
    {kTypSND, "MUZYKA\\DESZCZ.WAV", "Taniec w deszczu", "Zespół Demo", 42, Brzmienie::Muzyka, 3, 5, 3},
    {kTypSPO, "REKLAMY\\SPONSOR.WAV", "Sponsor prognozy pogody", "Reklama", 6, Brzmienie::Reklama, 10},
    {kTypSND, "MUZYKA\\MARSZ.WAV", "Marsz radiowy", "Orkiestra Próbna", 36, Brzmienie::Muzyka, 7, 4, 3},
    {kTypDJ, "DJ\\ZAPOW2.WAV", "Pożegnanie prezentera", "Prezenter", 8, Brzmienie::Glos, -14},
    {kTypSND, "MUZYKA\\FINAL.WAV", "Finał", "Kwartet Demo", 40, Brzmienie::Muzyka, -5, 6, 0},
};

// A small deterministic generator, so that every demo station sounds alike.
struct Losowe {
  // Generator state, seeded with the ziarno passed to Syntezuj.
  uint32_t Stan;
  uint32_t Dalej() {
    // Linear congruential step; unsigned arithmetic wraps modulo 2^32.
    Stan = Stan * 1664525u + 1013904223u;
    // The low 8 bits, which repeat with short periods in such a generator, are dropped.
    return Stan >> 8;
  }
  // A value in 0..n-1; n must be above zero.
  int Z(int n) { return static_cast<int>(Dalej() % static_cast<uint32_t>(n)); }
};

// Equal temperament: 12 semitones double the frequency, e.g. Nuta(12) = 440 Hz, Nuta(-12) = 110
// Hz, Nuta(3) ≈ 261.6 Hz.
double Nuta(int polton) { return 220.0 * std::pow(2.0, polton / 12.0); }

// Adds a plucked note (harmonics with an exponential decay) at sample from.
// The oscillator and the decay run as recurrences: no sine or exponential a
// sample, so a station's worth of recordings is made in a moment.
void DodajNute(std::vector<double>& s, size_t from, double sekundy, double hz, double glosnosc, double zanik) {
  // Clamps the length to the buffer. A 2 s note starting 100 samples before the end writes only
  // those 100 samples, and a start past the end writes none.
  const size_t n = std::min(s.size() - std::min(from, s.size()), static_cast<size_t>(sekundy * kCzestotliwosc));
  // A unit complex number that turns by one sample's phase. Multiplying z by it each sample
  // advances the fundamental, and z² and z³ give the second and third harmonics.
  const std::complex<double> obrot = std::polar(1.0, 2 * kPi * hz / kCzestotliwosc);
  // Per-sample factor, so the envelope falls by e^-zanik each second; with zanik 3.0 the note is
  // at about 5% after one second.
  const double spadek = std::exp(-zanik / kCzestotliwosc);
  // 220 samples at 22,050 Hz.
  const size_t atak = kCzestotliwosc / 100;  // 10 ms
  std::complex<double> z(1.0, 0.0);
  double obwiednia = glosnosc;
  for (size_t i = 0; i < n; ++i) {
    const std::complex<double> z2 = z * z;
    // The harmonics are weighted 0.6, 0.25 and 0.1. Taking the imaginary part gives sines that
    // start at zero.
    const double v = 0.6 * z.imag() + 0.25 * z2.imag() + 0.1 * (z2 * z).imag();
    // A linear ramp over the attack keeps the onset from clicking.
    s[from + i] += (i < atak ? static_cast<double>(i) / atak : 1.0) * obwiednia * v;
    z *= obrot;
    obwiednia *= spadek;
  }
}

std::vector<double> Syntezuj(const NagranieDemo& d, uint32_t ziarno) {
  // Silence of the full length, e.g. 38 s gives 837,900 samples.
  std::vector<double> s(static_cast<size_t>(d.Sekundy) * kCzestotliwosc, 0.0);
  Losowe los{ziarno};
  static const int kPentatonika[] = {0, 2, 4, 7, 9, 12, 14, 16};
  switch (d.Rodzaj) {
    case Brzmienie::Muzyka: {
      // A beat of 0.3, 0.35, 0.4 or 0.45 s.
      const double takt = 0.3 + 0.05 * los.Z(4);  // seconds a beat
      int krok = los.Z(5);
      for (double t = 0; t < d.Sekundy; t += takt) {
        // Random walk of at most two steps up or down the eight-step pentatonic table, kept within
        // indices 0..7.
        krok = std::clamp(krok + los.Z(5) - 2, 0, 7);
        const size_t at = static_cast<size_t>(t * kCzestotliwosc);
        // Each note rings for two beats, so neighbouring notes overlap.
        DodajNute(s, at, takt * 2, Nuta(d.Ton + kPentatonika[krok]), 0.22, 3.0);
        // uderzenie is the beat index. On even beats a bass note an octave below is added, which
        // moves up a fourth (+5 semitones) for beats 8-15, back down for 16-23, and so on.
        const int uderzenie = static_cast<int>(t / takt + 0.5);
        if (uderzenie % 2 == 0) DodajNute(s, at, takt * 2, Nuta(d.Ton - 12 + (uderzenie / 8 % 2) * 5), 0.18, 2.0);
      }
      break;
    }
    case Brzmienie::Sygnal: {
      // Rising chimes, then a chord held to the end.
      const int krokow = 5;
      // Five chimes a quarter second apart, on table steps 2..6 (4, 7, 9, 12, 14 semitones above
      // the base).
      for (int k = 0; k < krokow; ++k)
        DodajNute(s, static_cast<size_t>(k * 0.25 * kCzestotliwosc), 1.5, Nuta(d.Ton + kPentatonika[k + 2]), 0.25, 2.5);
      // Root, major third, fifth and octave from 1.25 s, asked for the whole length; DodajNute
      // cuts them at the buffer's end.
      for (int k : {0, 4, 7, 12})
        DodajNute(s, static_cast<size_t>(krokow * 0.25 * kCzestotliwosc), d.Sekundy, Nuta(d.Ton + k), 0.12, 1.0);
      break;
    }
    case Brzmienie::Reklama: {
      static const int kAkord[] = {0, 4, 7, 12, 7, 4};
      // A note every 0.2 s, stopping 0.5 s before the end so that the last 0.5 s note fits. k
      // walks the arpeggio table, and every 12 notes the pattern moves up 5 semitones and back.
      for (double t = 0; t < d.Sekundy - 0.5; t += 0.2) {
        const int k = static_cast<int>(t / 0.2 + 0.5);
        DodajNute(s, static_cast<size_t>(t * kCzestotliwosc), 0.5, Nuta(d.Ton + kAkord[k % 6] + (k / 12 % 2) * 5), 0.25,
                  6.0);
      }
      break;
    }
    case Brzmienie::Glos: {
      // A voice-like buzz: a gliding pitch in syllables of varying length.
      double t = 0.3;
      // Carried across syllables, so the waveform stays continuous where they join.
      double faza = 0;
      while (t < d.Sekundy - 0.3) {
        // 0.12 to 0.27 s.
        const double sylaba = 0.12 + 0.03 * los.Z(6);
        // Within ±16% of the base note.
        const double wysokosc = Nuta(d.Ton) * (1.0 + 0.08 * (los.Z(5) - 2));
        const size_t from = static_cast<size_t>(t * kCzestotliwosc);
        const size_t n = static_cast<size_t>(sylaba * kCzestotliwosc);
        for (size_t i = 0; i < n && from + i < s.size(); ++i) {
          const double u = static_cast<double>(i) / static_cast<double>(n);
          // The pitch glides down by 10% over each syllable.
          faza += 2 * kPi * wysokosc * (1.0 - 0.1 * u) / kCzestotliwosc;
          double v = 0;
          // Eight harmonics with amplitude 1/h, a buzzy, sawtooth-like tone.
          for (int h = 1; h <= 8; ++h) v += std::sin(h * faza) / h;
          // A half-sine envelope fades each syllable in and out.
          s[from + i] += 0.25 * std::sin(kPi * u) * v;
        }
        // One gap in four, on average, is a 0.25 s pause; the others are 0.04 s.
        t += sylaba + (los.Z(4) == 0 ? 0.25 : 0.04);
      }
      break;
    }
  }
  return s;
}

// A canonical 16-bit mono PCM WAV file.
std::string PlikWav(const std::vector<double>& s) {
  // Appends v in little-endian order over the given number of bytes.
  const auto le = [](std::string& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // Two bytes per mono 16-bit sample.
  const uint32_t dane = static_cast<uint32_t>(s.size() * 2);
  std::string b = "RIFF";
  // RIFF size is the file size minus 8: the 36 header bytes after this field plus the data. A 5 s
  // recording has 110,250 samples, so 220,500 data bytes and a size of 220,536.
  le(b, 36 + dane, 4);
  b += "WAVEfmt ";
  // fmt chunk: size 16, format 1 (PCM), one channel, the rate, a byte rate of rate * 2, a block of
  // 2 bytes, 16 bits a sample.
  le(b, 16, 4);
  le(b, 1, 2);
  le(b, 1, 2);
  le(b, kCzestotliwosc, 4);
  le(b, kCzestotliwosc * 2, 4);
  le(b, 2, 2);
  le(b, 16, 2);
  b += "data";
  le(b, dane, 4);
  for (double v : s) {
    // Values are clipped to ±1.0, and full scale maps to ±32000.
    const auto x = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0));
    le(b, static_cast<uint16_t>(x), 2);
  }
  return b;
}

// Sets the message and returns false, so that a caller can fail in one statement.
bool Blad(std::string& error, const std::string& text) {
  error = text;
  return false;
}

// Writes the synthesized WAV, reads back its description, sets the title, artist, album and any
// intro or mix marker, then writes the description back. Each failure returns false with its
// reason in error.
bool ZapiszNagranie(const fs::path& native, const NagranieDemo& d, uint32_t ziarno, std::string& error) {
  if (const std::error_code ec = WriteFileSafely(native, PlikWav(Syntezuj(d, ziarno))))
    return Blad(error, "cannot write " + native.string() + ": " + ec.message());
  SygnalType s;
  SygnalOpisType opis;
  if (ReadWavDescriptionAt(native, s, &opis) != 0) return Blad(error, "cannot read back " + native.string());
  // Description texts go in the Mazovia code page, while the playlist's texts use CP1250.
  s.Tytul = Utf8ToMazovia(d.Tytul);
  // Markers are converted to ms and set only when the table gives a positive value; otherwise what
  // was read back stays.
  if (d.IntroS > 0) s.Int = d.IntroS * 1000;
  if (d.MixS > 0) s.Mix = d.MixS * 1000;
  opis.Tyt = s.Tytul;
  opis.Wyk = Utf8ToMazovia(d.Wykonawca);
  opis.Pta = Utf8ToMazovia("Pelorix - nagrania demonstracyjne");
  opis.Rok = "2026";
  TimesToTexts(s, opis);
  if (WriteWavDescriptionAt(native, s, opis) != 0) return Blad(error, "cannot describe " + native.string());
  return true;
}

// Accepts a folder that does not exist, or one that is empty or already holds DEMO.MIX. A path
// that is not a folder, or a non-empty folder without DEMO.MIX, is refused with a reason.
bool FolderWolny(const fs::path& folder, std::string& error) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) return true;
  if (!fs::is_directory(folder, ec)) return Blad(error, folder.string() + " is not a folder");
  if (fs::exists(folder / "DEMO.MIX", ec)) return true;
  // The iterator differs from end only when there is at least one entry. When it cannot be opened
  // it equals end with ec set, so the next line reports the read error.
  if (fs::directory_iterator(folder, ec) != fs::directory_iterator())
    return Blad(error, folder.string() + " is not empty and holds no demo station; choose a new folder");
  return !ec || Blad(error, "cannot read " + folder.string() + ": " + ec.message());
}

}  // namespace

bool UtworzStacjeDemo(const fs::path& folderIn, int32_t startMs, std::string& error) {
  std::error_code ec;
  // Made absolute and normalized, so "." and ".." parts are resolved before the path is written
  // into the configuration.
  const fs::path folder = fs::absolute(folderIn, ec).lexically_normal();
  // FolderWolny fills error itself, so Blad is needed only for the path error.
  if (ec || !FolderWolny(folder, error)) return ec ? Blad(error, ec.message()) : false;
  // create_directories succeeds on folders that already exist, so an earlier demo folder is filled
  // again.
  for (const char* sub : {"MUZYKA", "JINGLE", "REKLAMY", "DJ"}) {
    fs::create_directories(folder / sub, ec);
    if (ec) return Blad(error, "cannot create " + (folder / sub).string() + ": " + ec.message());
  }
  // Drive C: is the station folder, so its files have short logical names.
  std::string folderText = folder.string();
  // lexically_normal keeps a trailing separator, e.g. "/srv/demo/", which is cut to "/srv/demo". A
  // path of one character, such as "/", keeps it.
  if (folderText.size() > 1 && folderText.back() == '/') folderText.pop_back();
  // A CRLF INI file with the folder name converted to CP1250.
  const std::string ini = "[Nazwa programu]\r\nNazwa=Pelorix\r\n[System]\r\nDyskC=" + Utf8ToCp1250(folderText) + "\r\n";
  if ((ec = WriteFileSafely(folder / "PELORIX.INI", ini))) return Blad(error, "cannot write the configuration: " + ec.message());

  std::ostringstream log;
  HeadlessProgram headless(log);
  Program& p = headless.Prog;
  // Started in the folder so that it reads this INI and maps C:. Its log goes to a string stream
  // that is then discarded.
  StartProgram(p, folder, {});
  if (!p.KonfiguracjaPrzyjeta) return Blad(error, "the configuration written could not be read back");
  p.Konfiguracja.System.Autouruchomienie = true;
  p.Konfiguracja.Emisja.PlaylistaFormat = 1;
  p.Konfiguracja.Emisja.StartStol = false;  // no desk at a demo station
  if ((ec = p.Konfiguracja.Rewrite(folder / "PELORIX.INI", p.Foldery())))
    return Blad(error, "cannot write the configuration: " + ec.message());

  Playlista& l = p.Lista;
  // The list is 1-based: each item is stored at l[++l.Liczba].
  l.WyczyscWszystko();
  // Incremented before each use, so the seeds are 108, 209, 310 and so on: a different one for
  // each recording and the same on every run.
  uint32_t ziarno = 7;
  for (const NagranieDemo& d : kNagrania) {
    const std::string logical = std::string("C:\\") + d.Plik;
    // Maps the logical path through the drive mapping, which fails when no drive covers it.
    const auto native = p.Dyski().Resolve(logical);
    if (!native) return Blad(error, "cannot place " + logical);
    if (!ZapiszNagranie(*native, d, ziarno += 101, error)) return false;
    PozycjaType it;
    it.Typ = d.Typ;
    it.Adr = logical;
    std::string ide = FileNameOf(logical);
    // The file name up to its first dot, e.g. "STACJA" from "STACJA.WAV".
    it.Ide = ide.substr(0, ide.find('.'));
    it.Utwor = Utf8ToCp1250(d.Tytul);
    it.Tyt = it.Utwor.substr(0, pojemnosc::Tyt);
    it.Wyk = Utf8ToCp1250(d.Wykonawca);
    it.Kac = d.Kaczka;
    l[++l.Liczba] = it;
  }
  // The timing loop below reads Trw and Mix, which the fill loop above does not set.
  PrzypiszOpisy(p);
  // Emission times: each item starts where the one before it mixes into it;
  // a whisper takes no time, it sounds over the intro of the next item.
  int32_t czas = startMs;
  for (int n = 1; n <= l.Liczba; ++n) {
    PozycjaType& it = l[n];
    // Taken modulo kDoba, so a start near midnight goes on from 00:00.
    it.Emi = czas % kDoba;
    if (it.Mix > 0) {
      // The fade starts where the mix begins: with Trw 38000 and Mix 3000, FOu is 35000.
      it.FOu = std::max(it.Trw - it.Mix, 0);  // fade out over the mix
    }
    // A whisper does not move czas forward, so it gets the same emission time as the item it
    // sounds over.
    if (it.Kod() == kTypWHI) continue;
    int nastepna = n + 1;
    while (nastepna <= l.Liczba && l[nastepna].Kod() == kTypWHI) ++nastepna;
    // The last sounding item has nothing to mix into, so the chain ends here.
    if (nastepna > l.Liczba) break;
    // A negative mix time counts as zero, so czas never goes back. With Trw 38000 and a mix of
    // 3000, the next item starts 35000 ms later.
    czas += it.Trw - std::max(CzasMiksu(p, it, l[nastepna]), 0);
  }
  // Playback starts from the first item.
  l.Biezaca = l.Nastepna = 1;
  l.Nazwa = "DEMO";
  // The same list is saved as today's playlist and as the recovery copy; a nonzero code from
  // ZapiszListe is reported.
  for (const char* name : {"C:\\DEMO.MIX", "C:\\AWARIA.MIX"}) {
    if (const int kod = ZapiszListe(p, name); kod != 0)
      return Blad(error, std::string("cannot write ") + name + " (code " + std::to_string(kod) + ")");
  }
  // An empty file; the overview in the header calls it the recovery flag.
  if ((ec = WriteFileSafely(folder / "PelorixAwaria.FLG", "")))
    return Blad(error, "cannot write the recovery flag: " + ec.message());
  return true;
}

}  // namespace pelorix
