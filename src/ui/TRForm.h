#pragma once
// The base of the custom-drawn windows: the whole face is an image the size
// of the client area; the kit's primitives paint into it at once (also from
// timer ticks) and the window only copies it to the screen.
#include <QFont>
#include <QImage>
#include <QWidget>
#include <string>

#include "ui/KitControls.h"

namespace pelorix {

class TRForm : public QWidget {
  Q_OBJECT

 public:
  explicit TRForm(QWidget* parent = nullptr);

  // The canvas: resized with the window, kept otherwise.
  const QImage& Obraz() const { return image_; }
  void UstawRozmiarObrazu(int width, int height);
  // The font of the texts (Liberation Sans, bold for every text primitive).
  void UstawCzcionke(const QString& family, int pixelSize);
  int SzerokoscTekstu(const std::string& text) const;  // code page 1250
  int WysokoscTekstu() const;

  // Pen settings.
  void g_xorput() { xor_ = true; }
  void g_copyput() { xor_ = false; }
  void g_solidln1() { penWidth_ = 1; dotted_ = false; }
  void g_solidln3() { penWidth_ = 3; dotted_ = false; }
  void g_dottedln1() { penWidth_ = 1; dotted_ = true; }
  void g_dashedln1() {}
  void UstawKolorPiora(Kolor c) { penColour_ = c; }
  void UstawKolorCzcionki(Kolor c) { fontColour_ = c; }
  Kolor KolorPiora() const { return penColour_; }
  Kolor KolorCzcionki() const { return fontColour_; }
  Kolor KolorPedzla() const { return brushColour_; }

  // Lines: from A up to B, B itself not painted.
  void linia(int x1, int y1, int x2, int y2);
  void LiniaHKolorE(int x1, int x2, int y, Kolor c);
  void LiniaVKolorE(int x, int y1, int y2, Kolor c);
  void LiniaHCienE(int x1, int x2, int y, Kolor c1, Kolor c2);
  void LiniaVCienE(int x, int y1, int y2, Kolor c1, Kolor c2);

  // Texts (bold, transparent background), code page 1250.
  void PiszxyE(int x, int y, const std::string& text);
  void PiszxyKolorE(int x, int y, const std::string& text, Kolor c);
  void PiszxyCienE(int x, int y, const std::string& text);
  void PiszxyCienKolorE(int x, int y, const std::string& text, Kolor c);
  void Piszxy(const std::string& text, float x, float y);
  void PiszxyKolor(const std::string& text, Kolor c, float x, float y);
  void PiszxyCien(const std::string& text, Kolor c, float x, float y);
  void PiszxyCienKolor(const std::string& text, Kolor c, float x, float y);

  // Rectangles and fields; R is inclusive.
  void ProstokatKolorE(const Prostokat& r, Kolor c);
  void ProstokatKasujE(const Prostokat& r, Kolor c);
  void Prostokat2KolorE(const Prostokat& r, Kolor c1, Kolor c2);
  void ProstokatWypuklyE(const Prostokat& r, Kolor dark, Kolor light) { Prostokat2KolorE(r, dark, light); }
  void ProstokatWkleslyE(const Prostokat& r, Kolor dark, Kolor light) { Prostokat2KolorE(r, light, dark); }
  void ProstokatPonadE(const Prostokat& r, Kolor c1, Kolor c2);
  void ProstokatWewnatrzE(const Prostokat& r, Kolor dark, Kolor light);
  void PoleKolorE(const Prostokat& r, Kolor c);
  void PoleKolorE_1(const Prostokat& r, Kolor c);
  void PoleRamkaE(const Prostokat& r, Kolor fill, Kolor frame);
  void PoleWypukleE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light);
  void PoleWklesleE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light);
  void PoleWewnatrzE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light);

  // Text fields.
  void PiszPoleWklesleE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light, const std::string& text);
  void PiszPoleWklesleKolorE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light, const std::string& text,
                             Kolor c);
  void PiszPoleWklesleCentrE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light, const std::string& text);
  void PiszPoleWklesle3KropkiE(const Prostokat& r, Kolor fill, Kolor dark, Kolor light, const std::string& text);

  void CYFRAPisz(char digit, int x, int y, int width, int height, Kolor c);

  // Controls.
  void BUTTON_Draw(const BUTTONType& b);
  void BUTTON_ON(BUTTONType& b);
  void BUTTON_OFF(BUTTONType& b);
  void OPIS_Draw(const OPISType& o);
  void OPIS_Pisz(const OPISType& o);
  void LISTA_Ramka(const LISTAType& l);
  void LISTA_Tytul(const LISTAType& l);
  void LISTA_Kursor(const LISTAType& l, bool on);
  void LISTA_Mysz(LISTAType& l, const Zdarzenie& z);
  void PASEK_Draw(const PASEKType& p, Kolor rest, Kolor done, int64_t total, int64_t part);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Plot(int x, int y, Kolor c);
  void Fill(int left, int top, int right, int bottom, Kolor c);  // inclusive
  void Text(int x, int y, const std::string& text, Kolor c);

  QImage image_;
  QFont font_;
  bool xor_ = false;
  bool dotted_ = false;
  int penWidth_ = 1;
  Kolor penColour_ = kCzarny;
  Kolor brushColour_ = kTloPrzycisku;
  Kolor fontColour_ = kBialy;
};

}  // namespace pelorix
