#pragma once

#include <QGroupBox>

// A group frame drawn as an etched line with its caption set into the top line, so that the controls
// can start right below the caption: the frames of the Setting page are small.
class OptionFrame : public QGroupBox
{
    Q_OBJECT

public:
    explicit OptionFrame(const QString &caption, QWidget *parent = nullptr);

    // Where the first row of controls may start.
    int contentTop() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
