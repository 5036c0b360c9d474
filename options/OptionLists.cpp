/*
 * Builds each fixed list once, on its first call, as a function-local static, and hands out
 * references to it. Entries keep their source text: QT_TRANSLATE_NOOP only marks the worded
 * entries for the translation tools, and ListEntryText looks them up in the "OptionLists" context
 * at display time. Callers keep list positions and turn them into item values with ItemValue,
 * which stands a fallback position in for one outside the list.
 */
#include "OptionLists.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

const QList<ListEntry> &BitrateList()
{
    static const QList<ListEntry> list = [] {
        QList<ListEntry> entries;
        // 18 rates, so position 3 is "32 kbs" (ListIndex::Bitrate32) and position 17 is "320 kbs";
        // the " kbs" text is built here and is not marked for translation.
        for (const int rate : {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320})
            entries.append({QString::number(rate) + u" kbs"_s, rate});
        return entries;
    }();
    return list;
}

const QList<ListEntry> &MaximumBitrateList()
{
    // "none" at position 0 moves each rate one place along, so position m here names the same rate
    // as bitrate position m - 1: position 4 is "32 kbs" and position 18 is "320 kbs". Its value 0
    // is what BuildOptionString checks to leave out " -B ".
    static const QList<ListEntry> list = QList<ListEntry>{{u"none"_s, 0}} + BitrateList();
    return list;
}

QString ListEntryText(const ListEntry &entry)
{
    // The lookup goes by the entry's UTF-8 text; a text with no translation, such as "320 kbs" or
    // a genre name, comes back as it is.
    return QCoreApplication::translate("OptionLists", entry.text.toUtf8().constData());
}

const QList<ListEntry> &VbrQualityList()
{
    // Values equal positions 0 to 9; only the three entries with words are marked for translation.
    static const QList<ListEntry> list{
        {QStringLiteral(QT_TRANSLATE_NOOP("OptionLists", "0 (highest)")), 0},
        {u"1"_s, 1},
        {u"2"_s, 2},
        {u"3"_s, 3},
        {u"4"_s, 4},
        {QStringLiteral(QT_TRANSLATE_NOOP("OptionLists", "5 (medium)")), 5},
        {u"6"_s, 6},
        {u"7"_s, 7},
        {u"8"_s, 8},
        {QStringLiteral(QT_TRANSLATE_NOOP("OptionLists", "9 (lowest)")), 9},
    };
    return list;
}

const QList<ListEntry> &ModeList()
{
    // The value is the character code of the mode letter, which BuildOptionString writes after "
    // -m " as one character; position 2 is the default "joint stereo".
    static const QList<ListEntry> list{
        {QStringLiteral(QT_TRANSLATE_NOOP("OptionLists", "mono")), 'm'},
        {QStringLiteral(QT_TRANSLATE_NOOP("OptionLists", "stereo")), 's'},
        {QStringLiteral(QT_TRANSLATE_NOOP("OptionLists", "joint stereo")), 'j'},
        {QStringLiteral(QT_TRANSLATE_NOOP("OptionLists", "mid/side stereo")), 'f'},
    };
    return list;
}

const QList<ListEntry> &JobsList()
{
    // 17 entries: positions 0 to 15 hold the values 1 to 16 and position 16 holds 0 for "All
    // cores", so a value is not its position; the rules store the value and accept only these 17.
    static const QList<ListEntry> list = [] {
        QList<ListEntry> entries;
        for (int jobs = 1; jobs <= 16; ++jobs)
            entries.append({QString::number(jobs), jobs});
        entries.append({QStringLiteral(QT_TRANSLATE_NOOP("OptionLists", "All cores")), 0});
        return entries;
    }();
    return list;
}

// Positions and values do not line up: position 1 "A Cappella" carries 123. The "none" value -1
// makes BuildOptionString leave out " --tg ".
const QList<ListEntry> &GenreList()
{
    // Alphabetical by letters, ignoring case, blanks and punctuation; the item value is the ID3v1 number.
    static const QList<ListEntry> list{
        {QStringLiteral(QT_TRANSLATE_NOOP("OptionLists", "none")), -1},
        {u"A Cappella"_s, 123},
        {u"Acid"_s, 34},
        {u"Acid Jazz"_s, 74},
        {u"Acid Punk"_s, 73},
        {u"Acoustic"_s, 99},
        {u"Alternative"_s, 20},
        {u"Alt. Rock"_s, 40},
        {u"Ambient"_s, 26},
        {u"Anime"_s, 145},
        {u"Avantgarde"_s, 90},
        {u"Ballad"_s, 116},
        {u"Bass"_s, 41},
        {u"Beat"_s, 135},
        {u"Bebob"_s, 85},
        {u"Big Band"_s, 96},
        {u"Black Metal"_s, 138},
        {u"Bluegrass"_s, 89},
        {u"Blues"_s, 0},
        {u"Booty Bass"_s, 107},
        {u"BritPop"_s, 132},
        {u"Cabaret"_s, 65},
        {u"Celtic"_s, 88},
        {u"Chamber Music"_s, 104},
        {u"Chanson"_s, 102},
        {u"Chorus"_s, 97},
        {u"Christian Gangsta Rap"_s, 136},
        {u"Christian Rap"_s, 61},
        {u"Christian Rock"_s, 141},
        {u"Classical"_s, 32},
        {u"Classic Rock"_s, 1},
        {u"Club"_s, 112},
        {u"Club-House"_s, 128},
        {u"Comedy"_s, 57},
        {u"Contemporary Christian"_s, 140},
        {u"Country"_s, 2},
        {u"Crossover"_s, 139},
        {u"Cult"_s, 58},
        {u"Dance"_s, 3},
        {u"Dance Hall"_s, 125},
        {u"Darkwave"_s, 50},
        {u"Death Metal"_s, 22},
        {u"Disco"_s, 4},
        {u"Dream"_s, 55},
        {u"Drum & Bass"_s, 127},
        {u"Drum Solo"_s, 122},
        {u"Duet"_s, 120},
        {u"Easy Listening"_s, 98},
        {u"Electronic"_s, 52},
        {u"Ethnic"_s, 48},
        {u"Eurodance"_s, 54},
        {u"Euro-House"_s, 124},
        {u"Euro-Techno"_s, 25},
        {u"Fast-Fusion"_s, 84},
        {u"Folk"_s, 80},
        {u"Folklore"_s, 115},
        {u"Folk/Rock"_s, 81},
        {u"Freestyle"_s, 119},
        {u"Funk"_s, 5},
        {u"Fusion"_s, 30},
        {u"Game"_s, 36},
        {u"Gangsta Rap"_s, 59},
        {u"Goa"_s, 126},
        {u"Gospel"_s, 38},
        {u"Gothic"_s, 49},
        {u"Gothic Rock"_s, 91},
        {u"Grunge"_s, 6},
        {u"Hardcore"_s, 129},
        {u"Hard Rock"_s, 79},
        {u"Heavy Metal"_s, 137},
        {u"Hip-Hop"_s, 7},
        {u"House"_s, 35},
        {u"Humour"_s, 100},
        {u"Indie"_s, 131},
        {u"Industrial"_s, 19},
        {u"Instrumental"_s, 33},
        {u"Instrumental Pop"_s, 46},
        {u"Instrumental Rock"_s, 47},
        {u"Jazz"_s, 8},
        {u"Jazz+Funk"_s, 29},
        {u"JPop"_s, 146},
        {u"Jungle"_s, 63},
        {u"Latin"_s, 86},
        {u"Lo-Fi"_s, 71},
        {u"Meditative"_s, 45},
        {u"Merengue"_s, 142},
        {u"Metal"_s, 9},
        {u"Musical"_s, 77},
        {u"National Folk"_s, 82},
        {u"Native American"_s, 64},
        {u"Negerpunk"_s, 133},
        {u"New Age"_s, 10},
        {u"New Wave"_s, 66},
        {u"Noise"_s, 39},
        {u"Oldies"_s, 11},
        {u"Opera"_s, 103},
        {u"Other"_s, 12},
        {u"Polka"_s, 75},
        {u"Polsk Punk"_s, 134},
        {u"Pop"_s, 13},
        {u"Pop-Folk"_s, 53},
        {u"Pop/Funk"_s, 62},
        {u"Porn Groove"_s, 109},
        {u"Power Ballad"_s, 117},
        {u"Pranks"_s, 23},
        {u"Primus"_s, 108},
        {u"Progressive Rock"_s, 92},
        {u"Psychedelic"_s, 67},
        {u"Psychedelic Rock"_s, 93},
        {u"Punk"_s, 43},
        {u"Punk Rock"_s, 121},
        {u"Rap"_s, 15},
        {u"Rave"_s, 68},
        {u"R&B"_s, 14},
        {u"Reggae"_s, 16},
        {u"Retro"_s, 76},
        {u"Revival"_s, 87},
        {u"Rhythmic Soul"_s, 118},
        {u"Rock"_s, 17},
        {u"Rock & Roll"_s, 78},
        {u"Salsa"_s, 143},
        {u"Samba"_s, 114},
        {u"Satire"_s, 110},
        {u"Showtunes"_s, 69},
        {u"Ska"_s, 21},
        {u"Slow Jam"_s, 111},
        {u"Slow Rock"_s, 95},
        {u"Sonata"_s, 105},
        {u"Soul"_s, 42},
        {u"Sound Clip"_s, 37},
        {u"Soundtrack"_s, 24},
        {u"Southern Rock"_s, 56},
        {u"Space"_s, 44},
        {u"Speech"_s, 101},
        {u"Swing"_s, 83},
        {u"Symphonic Rock"_s, 94},
        {u"Symphony"_s, 106},
        {u"Synthpop"_s, 147},
        {u"Tango"_s, 113},
        {u"Techno"_s, 18},
        {u"Techno-Industrial"_s, 51},
        {u"Terror"_s, 130},
        {u"Thrash Metal"_s, 144},
        {u"Top 40"_s, 60},
        {u"Trailer"_s, 70},
        {u"Trance"_s, 31},
        {u"Tribal"_s, 72},
        {u"Trip-Hop"_s, 27},
        {u"Vocal"_s, 28},
    };
    return list;
}

// Only index is checked, so fallbackIndex must itself be a position in the list. For example,
// ItemValue(BitrateList(), -1, 3) gives 32.
qint32 ItemValue(const QList<ListEntry> &list, int index, int fallbackIndex)
{
    if (index < 0 || index >= list.size())
        index = fallbackIndex;
    return list.at(index).value;
}
