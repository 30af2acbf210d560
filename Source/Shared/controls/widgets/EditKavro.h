// Integer entry fields: TSpinIntEdit (an edit with an embedded up/down pair)
// and TIntEdit (the same without buttons). Both take only digits and signs
// from the keyboard and keep their value between a minimum and a maximum.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace tarivox {

// A speed button that repeats its click while held: first after 400 ms, then
// every 100 ms, and once more when released over it.
class TTimerSpeedBtn : public QToolButton {
  Q_OBJECT
 public:
  explicit TTimerSpeedBtn(QWidget* parent = nullptr);
  bool Repeat() const { return repeat_; }
  void SetRepeat(bool r) { repeat_ = r; }
  bool FocusRect() const { return focusRect_; }
  void SetFocusRect(bool f);
  QTimer* Timer() const { return timer_; }

 signals:
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void Scaduto();
  bool repeat_ = false;
  bool focusRect_ = false;
  bool premuto_ = false;
  QTimer* timer_ = nullptr;
};

class TSpinBtn : public QWidget {
  Q_OBJECT
 public:
  explicit TSpinBtn(QWidget* parent = nullptr);
  TTimerSpeedBtn* UpButton() const { return up_; }
  TTimerSpeedBtn* DownButton() const { return down_; }
  TTimerSpeedBtn* FocusedButton() const { return focused_; }
  void SetFocusControl(QWidget* w) { focusControl_ = w; }
  QWidget* FocusControl() const { return focusControl_; }

 signals:
  void OnUpClick();
  void OnDownClick();

 protected:
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Disponi();
  void SpostaFocus(TTimerSpeedBtn* b);
  TTimerSpeedBtn* up_;
  TTimerSpeedBtn* down_;
  TTimerSpeedBtn* focused_;
  QPointer<QWidget> focusControl_;
};

// The common part of both edits.
class TIntEditBase : public QLineEdit {
  Q_OBJECT
 public:
  explicit TIntEditBase(QWidget* parent = nullptr);

  int Value();
  void SetValue(int v);
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void SetMinValue(int v) { min_ = v; }
  void SetMaxValue(int v) { max_ = v; }
  bool EditorEnabled() const { return editorEnabled_; }
  void SetEditorEnabled(bool v) { editorEnabled_ = v; }
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool v) { autoSelect_ = v; }

  virtual bool IsValidKey(QChar key, int tasto);
  int Limita(int v) const;

  // The minimum height for the current font.
  int AltezzaMinima() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  int min_ = 0;
  int max_ = 0;
  bool editorEnabled_ = true;
  bool autoSelect_ = true;
};

class TSpinIntEdit : public TIntEditBase {
  Q_OBJECT
 public:
  explicit TSpinIntEdit(QWidget* parent = nullptr);
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v; }
  TSpinBtn* Button() const { return button_; }
  virtual void UpClick();
  virtual void DownClick();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  TSpinBtn* button_;
  int increment_ = 1;
};

class TIntEdit : public TIntEditBase {
  Q_OBJECT
 public:
  explicit TIntEdit(QWidget* parent = nullptr);
};

}  // namespace tarivox
