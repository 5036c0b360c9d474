#pragma once

#include <QString>
#include <QUrl>

namespace Platform {

// The desktop's handler for documents and links.
class Desktop
{
public:
    virtual ~Desktop() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

class QtDesktop final : public Desktop
{
public:
    bool openUrl(const QUrl &url) override;
};

// Run-time error raised when the desktop refuses to open a target.
inline constexpr int ShellOpenError = 17;

// Opens a document (a local path) or a link ("mailto:...") with the desktop's default handler.
// Returns 0, or ShellOpenError when the desktop refused.
int ShellOpen(Desktop &desktop, const QString &target);

} // namespace Platform
