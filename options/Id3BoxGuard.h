#pragma once

#include "OptionRules.h"

#include <QObject>

class QLineEdit;

// What a person may put into an ID3 box: the typed characters the box accepts, at most limit characters
// typed or pasted, and for the track box the highest track number when the focus leaves it. A text set by
// code (the settings) is kept whole, so the limit is no maximum length of the box. Tabs and line breaks
// never get in (OneLineBox).
class Id3BoxGuard : public QObject
{
    Q_OBJECT

public:
    Id3BoxGuard(QLineEdit *box, Id3Box kind, int limit, bool isTrack = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_box;
    Id3Box m_kind;
    int m_limit;
    bool m_isTrack;
};
