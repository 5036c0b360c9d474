#pragma once

#include <QColor>
#include <QWidget>

// A progress bar as the page draws it: a filled shape on a track whose width, in twips, is what
// SetProgressBar computed. The full width is the number in the tag text. Tests read the twips.
class ProgressShape : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(float widthTwips READ widthTwips WRITE setWidthTwips)
    Q_PROPERTY(QString tag READ tag WRITE setTag)

public:
    enum Kind { Rectangle = 0, RoundedRectangle = 4 };

    ProgressShape(Kind kind, const QColor &fill, QWidget *parent = nullptr);

    // Left, top, width and height in twips within the parent.
    void setPlace(int left, int top, int width, int height);

    float widthTwips() const { return m_widthTwips; }
    void setWidthTwips(float twips);
    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    Kind kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_fill;
    QString m_tag;
    int m_leftTwips = 0;
    int m_topTwips = 0;
    int m_heightTwips = 0;
    float m_widthTwips = 0;
};
