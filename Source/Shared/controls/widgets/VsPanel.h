// TVsPanel: the background panel of the main window, the wizard and most
// dialogs — a rounded card with a header band, a footer band and a body over
// a background whose top is a vertical gradient.
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>
#include <QVector>

#include "Shared/controls/widgets/VsColori.h"

namespace tarivox {

struct TVsPadding {
  int Left, Top, Right, Bottom;
};

class TVsPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TVsPanel(QWidget* parent = nullptr);

  ColoreWin Color() const { return color_; }
  ColoreWin BackColor() const { return backColor_; }
  ColoreWin BackColorTo() const { return backColorTo_; }
  int BackGradientSize() const { return backGradientSize_; }
  ColoreWin ShadowColor() const { return shadowColor_; }
  ColoreWin BorderColor() const { return borderColor_; }
  int BorderSize() const { return borderSize_; }
  ColoreWin HeaderColor() const { return headerColor_; }
  ColoreWin HeaderColorTo() const { return headerColorTo_; }
  int HeaderSize() const { return headerSize_; }
  int FooterSize() const { return footerSize_; }
  const QFont& FontTitle() const { return fontTitle_; }
  QColor FontTitleColor() const { return fontTitleColor_; }
  TVsPadding PanelPadding() const { return panelPadding_; }
  TVsPadding ShadowPadding() const { return shadowPadding_; }
  int TitleLeft() const { return titleLeft_; }
  int TitleTop() const { return titleTop_; }
  int IconLeft() const { return iconLeft_; }
  int IconTop() const { return iconTop_; }
  int RoundSize() const { return roundSize_; }
  bool AutoThemeAdapt() const { return autoThemeAdapt_; }
  int ImageIndex() const { return imageIndex_; }
  bool DrowPanel() const { return drowPanel_; }
  bool DrawShadow() const { return drawShadow_; }
  const QString& Caption() const { return caption_; }

  void SetColor(ColoreWin v);
  void SetBackColor(ColoreWin v);
  void SetBackColorTo(ColoreWin v);
  void SetBackGradientSize(int v);
  void SetShadowColor(ColoreWin v);
  void SetBorderColor(ColoreWin v);
  void SetBorderSize(int v);
  void SetHeaderColor(ColoreWin v);
  void SetHeaderColorTo(ColoreWin v);
  void SetHeaderSize(int v);
  void SetFooterSize(int v);
  void SetFontTitle(const QFont& f, const QColor& colore = Qt::white);
  void SetPanelPadding(TVsPadding v);
  void SetShadowPadding(TVsPadding v);
  void SetTitleLeft(int v);
  void SetTitleTop(int v);
  void SetIconLeft(int v);
  void SetIconTop(int v);
  void SetRoundSize(int v);
  void SetAutoThemeAdapt(bool v);
  void SetImages(const QVector<QImage>& images);
  void SetImageIndex(int v);
  void SetDrowPanel(bool v);
  void SetDrawShadow(bool v);
  void SetCaption(const QString& c);

  // Copies the six scheme colours and the body colour of another panel, as
  // the dialogs do with the panel of the form that opens them.
  void CopiaColori(const TVsPanel& altro);

  // The desktop colour scheme: 1 blue, 2 olive green, 3 silver, anything else
  // none. This desktop has no such schemes, so the system colours apply
  // unless a scheme is set explicitly (tests and settings may do so).
  static void ImpostaSchemaDesktop(int schema);
  static int SchemaDesktop();
  void ApplicaSchema();

 protected:
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent* e) override;

 private:
  template <class T>
  void Imposta(T& campo, T valore) {
    campo = valore;
    update();
  }

  ColoreWin color_ = 0xF7F7F7;
  ColoreWin backColor_ = 0xD9AB94;
  ColoreWin backColorTo_ = 0xFEF1EB;
  int backGradientSize_ = 60;
  ColoreWin shadowColor_ = 0xE1B9A5;
  ColoreWin borderColor_ = 0x774835;
  int borderSize_ = 1;
  ColoreWin headerColor_ = 0xAA745C;
  ColoreWin headerColorTo_ = 0xA2674D;
  int headerSize_ = 20;
  int footerSize_ = 3;
  QFont fontTitle_;
  QColor fontTitleColor_ = Qt::white;
  TVsPadding panelPadding_{10, 10, 10, 10};
  TVsPadding shadowPadding_{20, 40, 6, 6};
  int titleLeft_ = 23, titleTop_ = 4;
  int iconLeft_ = 4, iconTop_ = 4;
  int roundSize_ = 10;
  bool autoThemeAdapt_ = false;
  QVector<QImage> images_;
  int imageIndex_ = -1;
  bool drowPanel_ = true;
  bool drawShadow_ = false;
  QString caption_;
};

}  // namespace tarivox
