#pragma once

#include "Desktop.h"

#include <QList>
#include <QUrl>

// Desktop for tests: records what would have been opened and answers as told.
class RecordingDesktop final : public Platform::Desktop
{
public:
    QList<QUrl> opened;
    bool succeed = true;

    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return succeed;
    }
};
