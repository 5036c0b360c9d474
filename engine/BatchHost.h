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
};
