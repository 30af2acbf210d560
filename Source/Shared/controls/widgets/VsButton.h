// TVsButton: a button drawn from one picture per state (normal, hot,
// pressed, disabled) and a caption with one font per state, each pushed to a
// side of the button by an alignment and a margin.
#pragma once

#include <QAction>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace tarivox {

enum class TVsPictureAlign { vspaTop, vspaBottom, vspaLeft, vspaRight };
enum class TVsCaptionAlign { vscaTop, vscaBottom, vscaLeft, vscaRight };

// Where an item of size `item` goes in a client area of size `client`:
// centred, then pushed to its side so that its edge lies `margin` from the
// client edge.
QPoint PosizioneAllineata(QSize client, QSize item, TVsPictureAlign align, int margin);

class TVsButton : public QWidget {
  Q_OBJECT
 public:
  enum class StatoMouse { Normale, Hot, Premuto };

  explicit TVsButton(QWidget* parent = nullptr);

  void SetPicture(const QPixmap& p);
  void SetPictureHot(const QPixmap& p);
  void SetPictureDown(const QPixmap& p);
  void SetPictureDis(const QPixmap& p);
  void SetTransparent(bool v);
  bool Transparent() const { return transparent_; }
  void SetPictureAlign(TVsPictureAlign a);
  void SetPictureMargin(int m);
  void SetCaptionAlign(TVsCaptionAlign a);
  void SetCaptionMargin(int m);
  void SetFont(const QFont& f);
  void SetFontHot(const QFont& f);
  void SetFontDown(const QFont& f);
  void SetFontDis(const QFont& f);
  void SetDown(bool d);
  bool Down() const { return down_; }
  void SetCaption(const QString& c);
  const QString& Caption() const { return caption_; }
  // Down follows the action's checked state.
  void SetAction(QAction* a);

  StatoMouse Stato() const { return stato_; }
  // The picture and font the next paint uses.
  const QPixmap& PicturaCorrente() const;
  const QFont& FontCorrente() const;

  QSize sizeHint() const override { return QSize(105, 105); }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void CambiaStato(StatoMouse s);
  void AzioneCambiata();

  QPixmap picture_, pictureHot_, pictureDown_, pictureDis_;
  bool transparent_ = false;
  TVsPictureAlign pictureAlign_ = TVsPictureAlign::vspaTop;
  int pictureMargin_ = 0;
  TVsCaptionAlign captionAlign_ = TVsCaptionAlign::vscaBottom;
  int captionMargin_ = 0;
  QFont font_, fontHot_, fontDown_, fontDis_;
  bool down_ = false;
  QString caption_;
  StatoMouse stato_ = StatoMouse::Normale;
  QPointer<QAction> action_;
  bool accordoAzione_ = false;
};

}  // namespace tarivox
