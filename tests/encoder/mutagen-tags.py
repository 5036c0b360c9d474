#!/usr/bin/python3
"""The tags of audio files as mutagen reads them, for the encoder's tag tests.

  mutagen-tags.py read FILE        prints one JSON object: the tags as an MP3 made from FILE should hold them
  mutagen-tags.py write FILE JSON  tags FILE with the JSON object's values: Vorbis comments of a FLAC, Ogg Vorbis
                                   or Opus file by name, with "pictures" as [type, file, description]; an MP3
                                   file's ID3v2 tag (a WAV file's id3 chunk) with "id3" (frames by their names),
                                   "version" and "pictures";
                                   or its APE tag with "ape": true and the items by name

Reading follows what a conversion to MP3 promises, so that a source and its MP3 can be compared: several values
of a text joined with "/", a track or disc number with its total ("3/12"), the year of a date, genres as ID3
names them (an ID3v1 number or "(RX)" by its name), and each picture as [type, MIME type, MD5 of its bytes].
"""
import base64
import hashlib
import json
import re
import sys

import mutagen
from mutagen.apev2 import APEv2, APENoHeaderError
from mutagen.flac import Picture
from mutagen.id3 import ID3, TCON


def joined(values):
    values = [str(v).strip() for v in values]
    return "/".join(v for v in values if v)


def year(text):
    found = re.search(r"(?<![0-9])[0-9]{4}(?![0-9])", str(text))
    return found.group(0) if found else ""


def genres(values):
    names = []
    for value in values:
        for name in TCON(encoding=3, text=[str(value)]).genres:
            if name not in names:
                names.append(name)
    return "/".join(names)


def picture(kind, mime, data):
    return [int(kind), mime, hashlib.md5(data).hexdigest()]


def with_total(number, total):
    number = str(number).strip()
    return number + "/" + str(total).strip() if number and "/" not in number and str(total).strip() else number


def from_id3(tags):
    out = {}
    for key, frame in (("title", "TIT2"), ("artist", "TPE1"), ("albumartist", "TPE2"), ("album", "TALB")):
        if frame in tags:
            out[key] = joined(tags[frame].text)
    for key, frame in (("track", "TRCK"), ("disc", "TPOS")):
        if frame in tags:
            out[key] = str(tags[frame].text[0])
    if "TDRC" in tags:
        out["year"] = year(tags["TDRC"].text[0])
    if "TCON" in tags:
        out["genre"] = genres(tags["TCON"].genres)
    comments = [c for c in tags.getall("COMM") if c.desc == ""]
    if comments:
        out["comment"] = joined(comments[0].text)
    out["pictures"] = sorted(picture(p.type, p.mime, p.data) for p in tags.getall("APIC"))
    return out


def from_vorbis(tags, pictures):
    def values(*keys):
        for key in keys:
            if tags.get(key):
                return tags[key]
        return []

    out = {}
    for key, names in (("title", ["title"]), ("artist", ["artist"]), ("albumartist", ["albumartist", "album artist"]),
                       ("album", ["album"]), ("comment", ["comment", "description"])):
        if values(*names):
            out[key] = joined(values(*names))
    for key, number, totals in (("track", "tracknumber", ["tracktotal", "totaltracks"]),
                                ("disc", "discnumber", ["disctotal", "totaldiscs"])):
        if values(number):
            total = values(*totals)
            out[key] = with_total(values(number)[0], total[0] if total else "")
    if values("date"):
        out["year"] = year(values("date")[0])
    if values("genre"):
        out["genre"] = genres(values("genre"))
    out["pictures"] = sorted(picture(p.type, p.mime, p.data) for p in pictures)
    return out


def from_ape(tags):
    out = {}
    for key, names in (("title", ["Title"]), ("artist", ["Artist"]), ("albumartist", ["Album Artist", "AlbumArtist"]),
                       ("album", ["Album"]), ("comment", ["Comment"])):
        for name in names:
            if name in tags:
                out[key] = joined(tags[name])
                break
    for key, name in (("track", "Track"), ("disc", "Disc")):
        if name in tags:
            out[key] = str(list(tags[name])[0])
    if "Year" in tags:
        out["year"] = year(list(tags["Year"])[0])
    if "Genre" in tags:
        out["genre"] = genres(list(tags["Genre"]))
    out["pictures"] = []
    for name, kind in (("Cover Art (Front)", 3), ("Cover Art (Back)", 4)):
        if name in tags:
            data = tags[name].value.split(b"\0", 1)[1]
            mime = "image/png" if data.startswith(b"\x89PNG") else "image/jpeg"
            out["pictures"].append(picture(kind, mime, data))
    out["pictures"].sort()
    return out


def read(path):
    audio = mutagen.File(path)
    kind = type(audio).__name__
    if kind == "FLAC":
        return from_vorbis(audio.tags or {}, audio.pictures)
    if kind in ("OggVorbis", "OggOpus", "OggFLAC"):
        tags = audio.tags or {}
        return from_vorbis(tags, [Picture(base64.b64decode(b)) for b in tags.get("metadata_block_picture", [])])
    if isinstance(getattr(audio, "tags", None), ID3):
        return from_id3(audio.tags)
    try:
        return from_ape(APEv2(path))
    except APENoHeaderError:
        return {"pictures": []}


def write(path, values):
    audio = mutagen.File(path)
    if type(audio).__name__ in ("FLAC", "OggVorbis", "OggOpus"):
        for key, value in values.items():
            if key != "pictures":
                audio[key] = value if isinstance(value, list) else [value]
        for kind, picture_path, description in values.get("pictures", []):
            p = Picture()
            p.type = kind
            p.desc = description
            p.data = open(picture_path, "rb").read()
            p.mime = "image/png" if p.data.startswith(b"\x89PNG") else "image/jpeg"
            if type(audio).__name__ == "FLAC":
                audio.add_picture(p)
            else:
                kept = list(audio.tags.get("metadata_block_picture", []))
                audio["metadata_block_picture"] = kept + [base64.b64encode(p.write()).decode("ascii")]
        audio.save()
    elif "id3" in values:
        # an MP3 file's leading tag, or the id3 chunk of a WAV or AIFF file; the tag there before goes
        if audio.tags is None:
            audio.add_tags()
        audio.tags.clear()
        for frame, text in values["id3"].items():
            audio.tags.add(getattr(mutagen.id3, frame)(encoding=3, text=text))
        for kind, picture_path, description in values.get("pictures", []):
            data = open(picture_path, "rb").read()
            mime = "image/png" if data.startswith(b"\x89PNG") else "image/jpeg"
            audio.tags.add(mutagen.id3.APIC(encoding=3, mime=mime, type=kind, desc=description, data=data))
        audio.save(v2_version=values.get("version", 4))
    elif values.get("ape"):
        tags = APEv2()
        for key, value in values.items():
            if key != "ape":
                tags[key] = value
        tags.save(path)
    else:
        raise SystemExit("cannot tag " + path)


if __name__ == "__main__":
    if sys.argv[1] == "read":
        print(json.dumps(read(sys.argv[2]), ensure_ascii=False, sort_keys=True))
    else:
        write(sys.argv[2], json.loads(sys.argv[3]))
