#include "WindowLayout.h"

#include "Anchors.h"
#include "Twips.h"

#include <QFrame>

#include <initializer_list>
#include <utility>

namespace WindowLayout {

namespace {

using Share = Anchors::Share;

void Anchor(QFrame *page, std::initializer_list<std::pair<const char *, Share>> controls)
{
    // The page area of the smallest window.
    auto *anchors = new Anchors(page, TwipsRect(1820, 870, 5815, 4335).size());
    for (const auto &[name, share] : controls)
        anchors->add(page->findChild<QWidget *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly), share);
}

} // namespace

void AnchorPages(QFrame *files, QFrame *setting, QFrame *convert, QFrame *about)
{
    Anchor(files, {
                      {"Label1", Anchors::Grow},
                      {"Line1", Anchors::Wider},
                      {"Line2", Anchors::Stay},
                      {"Line3", Anchors::Wider},
                      {"Line4", Anchors::Right},
                      {"Label2", Anchors::Wider},
                      {"LstFiles", Anchors::Grow},
                      {"LblFileCount", Anchors::DownWider},
                      {"ChkIncludeSubDir", Anchors::Down},
                      {"CmdAddFolder", Anchors::Down},
                      {"CmdBrowse", Anchors::DownRight},
                      {"CmdRemove", Anchors::DownRight},
                      {"CmdClear", Anchors::DownRight},
                      {"Label25", Anchors::Down},
                      {"TxtQOutDir", Anchors::DownWider},
                      {"CmdSelectOutDir", Anchors::DownRight},
                      {"CmdQStart", Anchors::DownRight},
                  });
    // The options keep their places; the Advanced Options frame covers the whole page while it shows.
    Anchor(setting, {{"FraAdvOpt", Anchors::Grow}});
    // The progress bars measure in fixed steps and keep their width; the done list takes the room, its summary line
    // stays under it.
    Anchor(convert, {
                        {"Label7", Anchors::Wider},
                        {"LstDone", Anchors::Grow},
                        {"LblRunSummary", Anchors::DownWider},
                        {"CmdStart", Anchors::Right},
                        {"CmdCancel", Anchors::Right},
                    });
    Anchor(about, {
                      {"ImgLogo", Anchors::Centre},
                      {"Label28", Anchors::Centre},
                      {"LblLicense", Anchors::Centre},
                  });
}

} // namespace WindowLayout
