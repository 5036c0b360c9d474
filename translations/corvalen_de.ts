<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutPage</name>
    <message>
        <source>Version 1.1.03</source>
        <translation>Version 1.1.03</translation>
    </message>
    <message>
        <source>Free software: GNU General Public License, version 3 or later</source>
        <translation>Freie Software: GNU GPL, Version 3 oder später</translation>
    </message>
</context>
<context>
    <name>AdvancedOptionsPanel</name>
    <message>
        <source>Advanced Options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>Extract the file name to ID Tags</source>
        <translation>Tags aus dem Dateinamen</translation>
    </message>
    <message>
        <source>Form file name sample(without extension name):</source>
        <translation>Beispiel eines Dateinamens (ohne Endung):</translation>
    </message>
    <message>
        <source>Extract Param Block:</source>
        <translation>Muster:</translation>
    </message>
    <message>
        <source>Extract Test</source>
        <translation>Testen</translation>
    </message>
    <message>
        <source>Extract parts of the file name and place in ID tags</source>
        <translation>Teile des Dateinamens in die ID-Tags übernehmen</translation>
    </message>
    <message>
        <source>To ID Tags:</source>
        <translation>In die ID-Tags:</translation>
    </message>
    <message>
        <source>Extract Param: </source>
        <translation>Muster: </translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Jahr:</translation>
    </message>
    <message>
        <source>Artist:</source>
        <translation>Künstler:</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Album:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Notiz:</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Also convert FLAC, AIFF, Ogg and Opus</source>
        <translation>Auch FLAC, AIFF, Ogg und Opus umwandeln</translation>
    </message>
    <message>
        <source>The file chooser, &quot;Add Directory...&quot; and drops take these formats too; MP3 files are never found by &quot;Add Directory...&quot;</source>
        <translation>Die Dateiauswahl, „Ordner hinzufügen...“ und abgelegte Dateien nehmen auch diese Formate; MP3-Dateien findet „Ordner hinzufügen...“ nie</translation>
    </message>
    <message>
        <source>Skip files already converted</source>
        <translation>Umgewandelte auslassen</translation>
    </message>
    <message>
        <source>A file whose output is newer than it is neither converted nor asked about</source>
        <translation>Eine Datei, deren Ergebnis neuer ist als sie, wird weder umgewandelt noch erfragt</translation>
    </message>
    <message>
        <source>Use the folder&apos;s cover picture</source>
        <translation>Cover des Ordners nutzen</translation>
    </message>
    <message>
        <source>A source without a picture gets cover, folder or front .jpg or .png of its folder</source>
        <translation>Eine Quelle ohne Bild erhält cover, folder oder front .jpg oder .png aus ihrem Ordner</translation>
    </message>
    <message>
        <source>Simultaneous conversions</source>
        <translation>Gleichzeitige Umwandlungen</translation>
    </message>
    <message>
        <source>How many files are converted at the same time; &quot;All cores&quot; uses every processor core</source>
        <translation>Wie viele Dateien gleichzeitig umgewandelt werden; „Alle Kerne“ nutzt jeden Prozessorkern</translation>
    </message>
    <message>
        <source>Please input filename and extract param block!</source>
        <translation>Bitte Dateinamen und Muster eingeben!</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Fehler:</translation>
    </message>
    <message>
        <source>Output names:</source>
        <translation>Ausgabenamen:</translation>
    </message>
    <message>
        <source>Names that work on every drive</source>
        <translation>Namen für jedes Laufwerk</translation>
    </message>
    <message>
        <source>Names that FAT, exFAT and NTFS take: no \ / : * ? &quot; &lt; &gt; |, no device names, at most 255 bytes; on such a drive always</source>
        <translation>Namen, die FAT, exFAT und NTFS annehmen: kein \ / : * ? &quot; &lt; &gt; |, keine Gerätenamen, höchstens 255 Bytes; auf solch einem Laufwerk immer</translation>
    </message>
    <message>
        <source>Placeholders: {artist}, {albumartist}, {album}, {title}, {track}, {disc}, {year}, {genre}, {basename}, {folder}; &quot;/&quot; makes folders. Empty: each output is named after its input.</source>
        <translation>Platzhalter: {artist}, {albumartist}, {album}, {title}, {track}, {disc}, {year}, {genre}, {basename}, {folder}; &quot;/&quot; legt Ordner an. Leer: Jede Ausgabe wird nach ihrer Eingabe benannt.</translation>
    </message>
</context>
<context>
    <name>BatchRun</name>
    <message>
        <source>The output directory %1 does not exist. Create it?</source>
        <translation>Der Zielordner %1 existiert nicht. Anlegen?</translation>
    </message>
    <message>
        <source>Could not create the folder %1: a file of that name is in the way.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: Eine Datei dieses Namens ist im Weg.</translation>
    </message>
    <message>
        <source>Could not create the folder %1: %2.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source> (+%1 more)</source>
        <translation> (+%1 weitere)</translation>
    </message>
    <message>
        <source>Encoding %1 ...</source>
        <translation>Umwandlung von %1 ...</translation>
    </message>
    <message>
        <source>Encoding ...</source>
        <translation>Umwandlung ...</translation>
    </message>
    <message>
        <source>Not converted: %1 could not be started (error %2).</source>
        <translation>Nicht umgewandelt: %1 konnte nicht gestartet werden (Fehler %2).</translation>
    </message>
    <message>
        <source>Select files now?</source>
        <translation>Jetzt Dateien auswählen?</translation>
    </message>
    <message>
        <source>Error:files not found!</source>
        <translation>Fehler: keine Dateien!</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Fehler:</translation>
    </message>
    <message>
        <source>Waiting for safe exiting of converting processs...<byte value="xd"/>
Click [yes] if you want to immediate break</source>
        <translation>Es wird gewartet, bis die Umwandlung sicher endet...<byte value="xd"/>
Klicken Sie auf [Ja], um sofort abzubrechen</translation>
    </message>
    <message>
        <source>NOTE:</source>
        <translation>HINWEIS:</translation>
    </message>
    <message>
        <source>current file of convert WILL BE BAD!</source>
        <translation>Die gerade umgewandelte Datei WIRD UNBRAUCHBAR!</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Please input filename and extract param block!</source>
        <translation>Bitte Dateinamen und Muster eingeben!</translation>
    </message>
</context>
<context>
    <name>ConvertPage</name>
    <message>
        <source>Encoding ...</source>
        <translation>Umwandlung ...</translation>
    </message>
    <message>
        <source>Overall Progress</source>
        <translation>Gesamtfortschritt</translation>
    </message>
    <message>
        <source>Files Completed</source>
        <translation>Fertige Dateien</translation>
    </message>
    <message>
        <source>S&amp;tart</source>
        <translation>S&amp;tarten</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open containing folder</source>
        <translation>Enthaltenden Ordner öffnen</translation>
    </message>
    <message>
        <source>Copy path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Could not open the folder<byte value="xd"/>
%1<byte value="xd"/>
(error %2: it is gone, or no program on this desktop opens folders).</source>
        <translation>Der Ordner konnte nicht geöffnet werden:<byte value="xd"/>
%1<byte value="xd"/>
(Fehler %2: Er ist fort, oder kein Programm dieses Desktops öffnet Ordner.)</translation>
    </message>
</context>
<context>
    <name>DirectorySearch</name>
    <message>
        <source>Select Directory:</source>
        <translation>Ordner wählen:</translation>
    </message>
    <message>
        <source>Not added: these names are not valid UTF-8, which the file list cannot hold. Rename them to add them.

</source>
        <translation>Nicht hinzugefügt: Diese Namen sind kein gültiges UTF-8, das die Dateiliste nicht fassen kann. Benennen Sie sie um, um sie hinzuzufügen.

</translation>
    </message>
    <message>
        <source>
... and %1 more</source>
        <translation>
... und %1 weitere</translation>
    </message>
    <message>
        <source>NOTE:</source>
        <translation>HINWEIS:</translation>
    </message>
    <message>
        <source>No WAV file was found, but 1 file of another format (FLAC, AIFF, Ogg or Opus) was left out.

Tick &quot;Also convert FLAC, AIFF, Ogg and Opus&quot; on the Setting page (Advanced) to add it.</source>
        <translation>Keine WAV-Datei gefunden, aber 1 Datei eines anderen Formats (FLAC, AIFF, Ogg oder Opus) wurde ausgelassen.

Kreuzen Sie „Auch FLAC, AIFF, Ogg und Opus umwandeln“ auf der Seite Einstellungen (Erweitert) an, um sie hinzuzufügen.</translation>
    </message>
    <message>
        <source>No WAV file was found, but %1 files of other formats (FLAC, AIFF, Ogg or Opus) were left out.

Tick &quot;Also convert FLAC, AIFF, Ogg and Opus&quot; on the Setting page (Advanced) to add them.</source>
        <translation>Keine WAV-Datei gefunden, aber %1 Dateien anderer Formate (FLAC, AIFF, Ogg oder Opus) wurden ausgelassen.

Kreuzen Sie „Auch FLAC, AIFF, Ogg und Opus umwandeln“ auf der Seite Einstellungen (Erweitert) an, um sie hinzuzufügen.</translation>
    </message>
</context>
<context>
    <name>DoneListModel</name>
    <message>
        <source>Converted</source>
        <translation>Umgewandelt</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>%1
from %2</source>
        <translation>%1
aus %2</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Reason/note</source>
        <translation>Grund/Hinweis</translation>
    </message>
</context>
<context>
    <name>FileErrors</name>
    <message>
        <source>Bad File Name</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>File Not Found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Bad File Mode</source>
        <translation>Ungültiger Dateimodus</translation>
    </message>
    <message>
        <source>File Already Open</source>
        <translation>Datei bereits geöffnet</translation>
    </message>
    <message>
        <source>Device I/O Error</source>
        <translation>Ein-/Ausgabefehler des Geräts</translation>
    </message>
    <message>
        <source>File Already Exists</source>
        <translation>Datei existiert bereits</translation>
    </message>
    <message>
        <source>Disk Full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>Input Past End Of File</source>
        <translation>Lesen hinter dem Dateiende</translation>
    </message>
    <message>
        <source>Device Unavailable</source>
        <translation>Gerät nicht verfügbar</translation>
    </message>
    <message>
        <source>Disk Not Ready</source>
        <translation>Datenträger nicht bereit</translation>
    </message>
    <message>
        <source>Path Does Not Exist</source>
        <translation>Pfad existiert nicht</translation>
    </message>
    <message>
        <source>File Error:</source>
        <translation>Dateifehler:</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>TOO MANY FILES!(MAX=%1)</source>
        <translation>ZU VIELE DATEIEN! (MAX=%1)</translation>
    </message>
    <message>
        <source>NOTE:</source>
        <translation>HINWEIS:</translation>
    </message>
</context>
<context>
    <name>FilesPage</name>
    <message>
        <source>File list to be processed.</source>
        <translation>Zu verarbeitende Dateien.</translation>
    </message>
    <message>
        <source>Show the file list to be converted</source>
        <translation>Die Liste der umzuwandelnden Dateien</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>&amp;Include SubDirectory</source>
        <translation>Mit &amp;Unterordnern</translation>
    </message>
    <message>
        <source>Add &amp;Directory...</source>
        <translation>&amp;Ordner hinzufügen...</translation>
    </message>
    <message>
        <source>Browse and add files from a directory</source>
        <translation>Einen Ordner wählen und seine Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add F&amp;ile...</source>
        <translation>&amp;Dateien...</translation>
    </message>
    <message>
        <source>Browse and add one or more files under the same directory for conversion</source>
        <translation>Eine oder mehrere Dateien eines Ordners zum Umwandeln wählen</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Remove the selected files</source>
        <translation>Die gewählten Dateien entfernen</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>Clear the whole file list</source>
        <translation>Die ganze Liste leeren</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>Zielordner:</translation>
    </message>
    <message>
        <source>Select Output Directory...</source>
        <translation>Zielordner wählen...</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Start conversion</source>
        <translation>Umwandlung starten</translation>
    </message>
</context>
<context>
    <name>FolderInput</name>
    <message>
        <source>Select Directory:</source>
        <translation>Ordner wählen:</translation>
    </message>
</context>
<context>
    <name>FrmVesk</name>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Dateien</translation>
    </message>
    <message>
        <source>File page</source>
        <translation>Seite Dateien</translation>
    </message>
    <message>
        <source>&amp;Setting</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>Setting Page</source>
        <translation>Seite Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>&amp;Umwandeln</translation>
    </message>
    <message>
        <source>Convert Page</source>
        <translation>Seite Umwandeln</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>About Corvalen</source>
        <translation>Über Corvalen</translation>
    </message>
    <message>
        <source>Feed&amp;back</source>
        <translation>Rück&amp;meldung</translation>
    </message>
    <message>
        <source>Give us feedback on bugs, feature suggestions or whatever is concerned with this product.</source>
        <translation>Schreiben Sie uns zu Fehlern, Wünschen oder allem, was dieses Programm betrifft.</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Open the software manual.</source>
        <translation>Das Handbuch öffnen.</translation>
    </message>
    <message>
        <source>The saved settings could not be read: %1.<byte value="xd"/>
Corvalen starts with the default options and leaves that file as it is until it closes.</source>
        <translation>Die gespeicherten Einstellungen konnten nicht gelesen werden: %1.<byte value="xd"/>
Corvalen startet mit den Standardoptionen und lässt diese Datei bis zum Schließen unverändert.</translation>
    </message>
    <message>
        <source>Could not open a new e-mail to %1 (error %2).<byte value="xd"/>
Is an e-mail program set up on this desktop?</source>
        <translation>Es konnte keine neue E-Mail an %1 geöffnet werden (Fehler %2).<byte value="xd"/>
Ist auf diesem Desktop ein E-Mail-Programm eingerichtet?</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Rückmeldung</translation>
    </message>
</context>
<context>
    <name>LaunchPlanner</name>
    <message>
        <source>converted already</source>
        <translation>bereits umgewandelt</translation>
    </message>
    <message>
        <source>the output exists</source>
        <translation>die Ausgabe existiert</translation>
    </message>
</context>
<context>
    <name>OptionLists</name>
    <message>
        <source>0 (highest)</source>
        <translation>0 (höchste)</translation>
    </message>
    <message>
        <source>5 (medium)</source>
        <translation>5 (mittel)</translation>
    </message>
    <message>
        <source>9 (lowest)</source>
        <translation>9 (niedrigste)</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>joint stereo</source>
        <translation>Joint Stereo</translation>
    </message>
    <message>
        <source>mid/side stereo</source>
        <translation>Mitte/Seite</translation>
    </message>
    <message>
        <source>All cores</source>
        <translation>Alle Kerne</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>%1 converted, %2 failed, %3 skipped in %4</source>
        <translation>%1 umgewandelt, %2 fehlgeschlagen, %3 übersprungen in %4</translation>
    </message>
</context>
<context>
    <name>RunTally</name>
    <message>
        <source>Cancelled after %1 of %2</source>
        <translation>Abgebrochen nach %1 von %2</translation>
    </message>
    <message>
        <source>%1 converted</source>
        <translation>%1 umgewandelt</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>, %1 skipped</source>
        <translation>, %1 übersprungen</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>Sound files (%1);;Wave files(*.wav);;All files (*)</source>
        <translation>Audiodateien (%1);;Wave-Dateien (*.wav);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Wave files(*.wav)</source>
        <translation>Wave-Dateien (*.wav)</translation>
    </message>
    <message>
        <source>Open Wave files (allows multiple selections)</source>
        <translation>Wave-Dateien öffnen (Mehrfachauswahl möglich)</translation>
    </message>
    <message>
        <source>Could not open<byte value="xd"/>
%1<byte value="xd"/>
(error %2: the file is gone, or no program on this desktop opens this kind of file).</source>
        <translation>Konnte nicht geöffnet werden:<byte value="xd"/>
%1<byte value="xd"/>
(Fehler %2: Die Datei ist fort, oder kein Programm dieses Desktops öffnet diese Art Datei.)</translation>
    </message>
</context>
<context>
    <name>SettingPage</name>
    <message>
        <source>Fixed Bitrate</source>
        <translation>Feste Bitrate</translation>
    </message>
    <message>
        <source>Specify the constant bitrate used for mp3 encoding</source>
        <translation>Die feste Bitrate der MP3-Kodierung</translation>
    </message>
    <message>
        <source>Additional options</source>
        <translation>Weitere Optionen</translation>
    </message>
    <message>
        <source>Variable Bitrate</source>
        <translation>Variable Bitrate</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>ID3-Tag</source>
        <translation>ID3-Tag</translation>
    </message>
    <message>
        <source>Bitrate (-b) </source>
        <translation>Bitrate (-b) </translation>
    </message>
    <message>
        <source>If the bitrate is higher, the encoded mp3 file will have better quality and larger file size</source>
        <translation>Je höher die Bitrate, desto besser klingt die MP3-Datei und desto größer wird sie</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>Hohe Qualität</translation>
    </message>
    <message>
        <source>recommended option, good quality, ok speed</source>
        <translation>empfohlen: gute Qualität, ordentliches Tempo</translation>
    </message>
    <message>
        <source>Low quality</source>
        <translation>Niedrige Qualität</translation>
    </message>
    <message>
        <source>faster encoding, relatively lower quality</source>
        <translation>schnellere Kodierung, etwas geringere Qualität</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>Zielordner:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Wählen...</translation>
    </message>
    <message>
        <source>Overwrite files.</source>
        <translation>Dateien überschreiben.</translation>
    </message>
    <message>
        <source>Variable bitrate (-v)</source>
        <translation>Variable Bitrate (-v)</translation>
    </message>
    <message>
        <source>VBR quality</source>
        <translation>VBR-Qualität</translation>
    </message>
    <message>
        <source>Minimum bitrate</source>
        <translation>Min. Bitrate</translation>
    </message>
    <message>
        <source>Maximum bitrate</source>
        <translation>Max. Bitrate</translation>
    </message>
    <message>
        <source>Enforce min. bitrate</source>
        <translation>Min. Bitrate erzwingen</translation>
    </message>
    <message>
        <source>Mode </source>
        <translation>Modus </translation>
    </message>
    <message>
        <source>Disable all filters</source>
        <translation>Keine Filter</translation>
    </message>
    <message>
        <source>Copyrighted (-c)</source>
        <translation>Urheberrecht (-c)</translation>
    </message>
    <message>
        <source>Non-original (-o)</source>
        <translation>Kopie (-o)</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>audio/song title</source>
        <translation>Titel des Stücks</translation>
    </message>
    <message>
        <source>Artist:</source>
        <translation>Künstler:</translation>
    </message>
    <message>
        <source>audio/song artist</source>
        <translation>Künstler des Stücks</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Jahr:</translation>
    </message>
    <message>
        <source>audio/song year of issue (1 to 9999)</source>
        <translation>Erscheinungsjahr (1 bis 9999)</translation>
    </message>
    <message>
        <source>Track:</source>
        <translation>Nr.:</translation>
    </message>
    <message>
        <source>audio/song track number (1 to 255)</source>
        <translation>Nummer des Stücks (1 bis 255)</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Album:</translation>
    </message>
    <message>
        <source>audio/song album</source>
        <translation>Album des Stücks</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Notiz:</translation>
    </message>
    <message>
        <source>user-defined text</source>
        <translation>eigener Text</translation>
    </message>
    <message>
        <source>Genre:</source>
        <translation>Genre:</translation>
    </message>
    <message>
        <source>audio/song genre</source>
        <translation>Genre des Stücks</translation>
    </message>
    <message>
        <source>Ad&amp;vanced</source>
        <translation>&amp;Erweitert</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>Restore all options to the default setting</source>
        <translation>Alle Optionen auf den Standard zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>Spei&amp;chern</translation>
    </message>
    <message>
        <source>Save the options for use in later sessions</source>
        <translation>Die Optionen für spätere Starts speichern</translation>
    </message>
    <message>
        <source>Keep sub-folders</source>
        <translation>Unterordner behalten</translation>
    </message>
    <message>
        <source>With an output directory, files found by &quot;Add Directory...&quot; or in a dropped folder keep their sub-folders below it</source>
        <translation>Mit einem Zielordner behalten Dateien, die „Ordner hinzufügen...“ oder ein abgelegter Ordner liefert, ihre Unterordner darunter</translation>
    </message>
    <message>
        <source>Select Output Directory:</source>
        <translation>Zielordner wählen:</translation>
    </message>
    <message>
        <source>Settings saved successfully.</source>
        <translation>Einstellungen gespeichert.</translation>
    </message>
    <message>
        <source>The options could not be saved.

</source>
        <translation>Die Optionen konnten nicht gespeichert werden.

</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>about %1 min left</source>
        <translation>noch etwa %1 min</translation>
    </message>
    <message>
        <source>about %1 min %2 s left</source>
        <translation>noch etwa %1 min %2 s</translation>
    </message>
    <message>
        <source>about %1 h left</source>
        <translation>noch etwa %1 h</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>noch etwa %1 h %2 min</translation>
    </message>
    <message>
        <source>Overall Progress</source>
        <translation>Gesamtfortschritt</translation>
    </message>
</context>
</TS>
