#pragma once

#include <QString>

class FileSystems;
class Settings;

namespace Platform {

class Dialogs;
class Desktop;
class DirectoryLister;
class RunAnnouncer;

// What the window needs from the outside world. The program passes the real ones; tests pass scripted
// dialogs, a recording desktop, a listing that fails on purpose, another application directory.
struct Services
{
    Dialogs *dialogs = nullptr;
    Desktop *desktop = nullptr;
    DirectoryLister *lister = nullptr;
    // The program's own folder, where mp3enc and the manual lie; no trailing separator needed.
    QString applicationDirectory;
    // The program's settings, made once by main (tests make their own over a folder of theirs).
    Settings *settings = nullptr;
    // Where the desktop hears of runs (taskbar progress, a notification at the end); none: nowhere.
    RunAnnouncer *announcer = nullptr;
    // Which file system an output folder is on, for names every drive takes; none: the system's.
    const FileSystems *fileSystems = nullptr;
};

} // namespace Platform
