#pragma once

#include <QString>

// What the batch run reads and drives outside the Convert page. The main window implements it from the
// Files and Setting pages and the button column.
class BatchHost
{
public:
    virtual ~BatchHost() = default;

    virtual int fileCount() const = 0;                         // LstFiles
    virtual QString fileAt(int index) const = 0;               // entry i, read afresh each time
    virtual QString outputDirectoryText() const = 0;           // TxtOutDir
    virtual bool overwriteFiles() const = 0;                   // ChkGenopt(0) ticked
    virtual QString optionString(const QString &baseName) = 0; // getParams
    virtual void setPageButtonsEnabled(bool enabled) = 0;      // CmdStep(0) and CmdStep(1)
    virtual void browseFiles() = 0;                            // the Click of CmdBrowse

    // "Simultaneous conversions" as a number of encoders, 1 to 16 ("All cores" already resolved).
    virtual int simultaneousConversions() const { return 1; }
    // "Keep sub-folders" ticked.
    virtual bool keepFolders() const { return false; }
    // The folder that entry i was found under by a folder search or a dropped folder; empty for a file
    // added on its own.
    virtual QString fileRootAt(int index) const
    {
        Q_UNUSED(index);
        return {};
    }
};
