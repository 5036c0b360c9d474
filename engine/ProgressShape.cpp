/*
 * Draws a filled bar placed in twips: setPlace() stores the place, setWidthTwips() turns it into
 * the pixel geometry, and paintEvent() fills the whole widget.
 */
#include "ProgressShape.h"

#include "Twips.h"

#include <QPainter>

ProgressShape::ProgressShape(Kind kind, const QColor &fill, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_fill(fill)
{
    // Mouse events pass through to the widgets under the bar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressShape::setPlace(int left, int top, int width, int height)
{
    m_leftTwips = left;
    m_topTwips = top;
    m_heightTwips = height;
    setWidthTwips(float(width));
}

void ProgressShape::setWidthTwips(float twips)
{
    m_widthTwips = twips;
    // A bar wider than full is drawn wider than full, as it always was; a negative one is not drawn.
    setGeometry(TwipsToPixels(m_leftTwips), TwipsToPixels(m_topTwips), qMax(0, TwipsToPixels(twips)),
                TwipsToPixels(m_heightTwips));
}

void ProgressShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    if (m_kind == RoundedRectangle) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The radius is a quarter of the shorter side: a 100 by 32 pixel bar gets 8.
        const qreal radius = qMin(width(), height()) / 4.0;
        painter.drawRoundedRect(rect(), radius, radius);
    } else {
        painter.drawRect(rect());
    }
}
