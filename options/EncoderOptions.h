#pragma once

#include "OptionLists.h"

#include <QString>

// Check-box values as the options keep them: 0 clear, 1 ticked, 2 grayed. Only 1 counts as ticked.
namespace CheckValue {
inline constexpr int Clear = 0;
inline constexpr int Ticked = 1;
inline constexpr int Grayed = 2;
} // namespace CheckValue

// The option values of the Setting page, one field per option control, named after the control.
// The controls are the storage; the page reads them into this record whenever a value is needed.
// The initial values are the defaults, the state after "&Defaults".
struct EncoderOptions
{
    int CboOptFixBit = ListIndex::Bitrate32; // position in BitrateList()
    int Combo1 = ListIndex::Bitrate32;       // minimum bitrate, always equal to CboOptFixBit
    int ChkOptVarBit = CheckValue::Clear;
    int CboOptVBRq = ListIndex::VbrMedium;    // position in VbrQualityList()
    int CboOptMaxBit = ListIndex::Maximum320; // position in MaximumBitrateList()
    int ChkOptEnforce = CheckValue::Clear;
    int CboOptMode = ListIndex::JointStereo; // position in ModeList()
    int ChkOptDisfilter = CheckValue::Clear;
    int ChkOptCprt = CheckValue::Clear;
    int ChkOptNonOrg = CheckValue::Clear;
    int ChkOptHigh = CheckValue::Ticked;
    int ChkOptFast = CheckValue::Clear;
    QString TxtOptID3Title;
    QString TxtOptID3artist;
    QString TxtOptID3album;
    QString TxtOptID3year;
    QString TxtOptID3comment;
    QString TxtOptID3track;
    int CboOptGenre = ListIndex::GenreNone; // position in GenreList()
    int ChkGenopt0 = CheckValue::Clear;     // "Overwrite files."
    int ChkGenopt1 = CheckValue::Clear;     // "Add to *.wav context", never shown
    QString TxtOutDir;

    bool operator==(const EncoderOptions &) const = default;
};
