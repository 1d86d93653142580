// The client area: picture, caret, scroll bars and input translation.
#include "platform/qt/client_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/frame.h"
#include "app/frame_host.h"
#include "platform/qt/image_surface.h"
#include "platform/qt/key_map.h"
#include "platform/qt/painter_canvas.h"

namespace {
constexpr int kBlinkMillis = 530;
constexpr int kWheelLines = 3;
}  // namespace

ClientArea::ClientArea(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { scrollAction(true, action); });
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { scrollAction(false, action); });
  m_blink.setInterval(kBlinkMillis);
  connect(&m_blink, &QTimer::timeout, this, [this] {
    m_caretOn = !m_caretOn;
    if (m_caretVisible) viewport()->update(m_caret);
  });
  m_blink.start();
}

ClientArea::~ClientArea() = default;

void ClientArea::send(const WindowMessage& m) { WNDPROC(m); }

void ClientArea::invalidate(bool erase) {
  m_needsPaint = true;
  m_erase = m_erase || erase;
  viewport()->update();
}

void ClientArea::paintNow() {
  m_needsPaint = true;
  viewport()->repaint();
}

void ClientArea::fitPicture() {
  // The picture holds the screen's device pixels, so that text and lines are
  // drawn at its full resolution.
  QSize size = viewport()->size().expandedTo(QSize(1, 1));
  qreal ratio = devicePixelRatioF();
  if (m_picture.deviceIndependentSize().toSize() == size && m_picture.devicePixelRatio() == ratio)
    return;
  QImage fresh(size * ratio, QImage::Format_RGB32);
  fresh.setDevicePixelRatio(ratio);
  fresh.fill(Qt::white);
  if (!m_picture.isNull()) {
    QPainter p(&fresh);
    p.drawImage(0, 0, m_picture);
  }
  m_picture = fresh;
}

void ClientArea::drawOnPicture(void (*draw)(EditorSurface&)) {
  fitPicture();
  {
    QPainter p(&m_picture);
    ImageSurface surface(p, m_font, viewport()->size());
    draw(surface);
  }
  viewport()->update();
}

void ClientArea::paintEvent(QPaintEvent*) {
  fitPicture();
  if (m_needsPaint) {
    m_needsPaint = false;
    if (m_erase && !GraphOnScreen()) m_picture.fill(Qt::white);
    m_erase = false;
    QPainter p(&m_picture);
    ImageSurface surface(p, m_font, viewport()->size());
    WindowMessage m;
    m.kind = MessageKind::Paint;
    m.surface = &surface;
    send(m);
  }
  QPainter out(viewport());
  if (GraphOnScreen() && m_graph) {
    out.fillRect(viewport()->rect(), Qt::white);
    out.drawImage(0, 0, m_graph->image());
    return;
  }
  out.drawImage(0, 0, m_picture);
  if (m_caretVisible && (m_caretOn || !m_blinking)) {
    QRect r = m_caret.intersected(viewport()->rect());
    if (!r.isEmpty()) {
      qreal ratio = m_picture.devicePixelRatio();
      QImage inverted = m_picture.copy(QRect((QPointF(r.topLeft()) * ratio).toPoint(),
                                             (QSizeF(r.size()) * ratio).toSize()));
      inverted.setDevicePixelRatio(ratio);
      inverted.invertPixels();
      out.drawImage(r.topLeft(), inverted);
    }
  }
}

void ClientArea::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  fitPicture();
  invalidate(true);
}

void ClientArea::createCaret(int width, int height) {
  m_caret = QRect(m_caret.topLeft(), QSize(width, height));
  m_caretVisible = false;
}

void ClientArea::setCaretPos(int x, int y) {
  QRect old = m_caret;
  m_caret.moveTo(x, y);
  m_caretOn = true;
  if (m_blinking) m_blink.start();
  viewport()->update(old.united(m_caret));
}

void ClientArea::showCaret(bool visible) {
  if (m_caretVisible == visible) return;
  m_caretVisible = visible;
  viewport()->update(m_caret);
}

void ClientArea::setCaretBlinking(bool blinking) {
  m_blinking = blinking;
  m_caretOn = true;
  if (blinking)
    m_blink.start();
  else
    m_blink.stop();
}

void ClientArea::setScrollBar(bool vertical, int min, int max, int pos) {
  QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
  if (vertical)
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  else
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QSignalBlocker block(bar);
  bar->setRange(min, std::max(min, max));
  bar->setPageStep(1);
  bar->setValue(pos);
}

void ClientArea::showScrollBars(bool visible) {
  Qt::ScrollBarPolicy policy = visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  setVerticalScrollBarPolicy(policy);
  setHorizontalScrollBarPolicy(policy);
}

PainterCanvas& ClientArea::beginGraphCanvas() {
  fitPicture();
  QSize size = viewport()->size().expandedTo(QSize(1, 1));
  m_graph = std::make_unique<PainterCanvas>(size.width(), size.height(),
                                            PainterCanvas::defaultFont(),
                                            PainterCanvas::kDefaultTextWidth,
                                            PainterCanvas::kDefaultTextHeight, devicePixelRatioF());
  viewport()->update();
  return *m_graph;
}

void ClientArea::endGraph() {
  if (m_graph) {
    // The graph stays on the client area until the editor paints over it.
    QPainter p(&m_picture);
    p.drawImage(0, 0, m_graph->image());
  }
  m_graph.reset();
}

void ClientArea::scrollAction(bool vertical, int action) {
  WindowMessage m;
  m.kind = vertical ? MessageKind::VScroll : MessageKind::HScroll;
  QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: m.code = ScrollCode::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: m.code = ScrollCode::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: m.code = ScrollCode::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: m.code = ScrollCode::PageDown; break;
    case QAbstractSlider::SliderToMinimum: m.code = ScrollCode::Top; break;
    case QAbstractSlider::SliderToMaximum: m.code = ScrollCode::Bottom; break;
    case QAbstractSlider::SliderMove:
      m.code = ScrollCode::ThumbTrack;
      m.pos = bar->sliderPosition();
      break;
    default: return;
  }
  send(m);
}

void ClientArea::scrollContentsBy(int, int) {}

bool ClientArea::focusNextPrevChild(bool) { return false; }

void ClientArea::keyPressEvent(QKeyEvent* e) {
  bool control = e->modifiers() & Qt::ControlModifier;
  bool alt = e->modifiers() & Qt::AltModifier;
  VKey key = VKeyOf(e->key());
  // The accelerator table applies in the main message loop only, not while a
  // program runs and a graph wait pumps messages.
  if (!Running() && key != VKey::None) {
    if (int id = TranslateAccelerator(key, 0, control, alt)) {
      WindowMessage m;
      m.kind = MessageKind::Command;
      m.id = id;
      send(m);
      return;
    }
  }
  if (key != VKey::None) {
    WindowMessage m;
    m.kind = MessageKind::KeyDown;
    m.key = key;
    send(m);
  }
  int c = CharacterOf(e->key(), e->text(), control);
  if (c == 0) return;
  if (alt) {
    // With Alt a key is a menu character: only the accelerators take it.
    int lower = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    if (!Running())
      if (int id = TranslateAccelerator(VKey::None, lower, control, true)) {
        WindowMessage m;
        m.kind = MessageKind::Command;
        m.id = id;
        send(m);
      }
    return;
  }
  if (!Running())
    if (int id = TranslateAccelerator(VKey::None, c, control, false)) {
      WindowMessage m;
      m.kind = MessageKind::Command;
      m.id = id;
      send(m);
      return;
    }
  WindowMessage m;
  m.kind = MessageKind::Char;
  m.character = c;
  send(m);
}

void ClientArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  WindowMessage m;
  m.kind = MessageKind::LButtonDown;
  m.x = static_cast<int>(e->position().x());
  m.y = static_cast<int>(e->position().y());
  send(m);
}

void ClientArea::wheelEvent(QWheelEvent* e) {
  int delta = e->angleDelta().y();
  if (delta == 0) return;
  WindowMessage m;
  m.kind = MessageKind::VScroll;
  m.code = delta > 0 ? ScrollCode::LineUp : ScrollCode::LineDown;
  for (int i = 0; i < kWheelLines; i++) send(m);
}
