<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutPage</name>
    <message>
        <source>Version 1.1.03</source>
        <translation>Version 1.1.03</translation>
    </message>
    <message>
        <source>Free software: GNU General Public License, version 3 or later</source>
        <translation>Logiciel libre : GNU GPL, version 3 ou ultérieure</translation>
    </message>
</context>
<context>
    <name>AdvancedOptionsPanel</name>
    <message>
        <source>Advanced Options</source>
        <translation>Options avancées</translation>
    </message>
    <message>
        <source>Extract the file name to ID Tags</source>
        <translation>Tags tirés du nom de fichier</translation>
    </message>
    <message>
        <source>Form file name sample(without extension name):</source>
        <translation>Exemple de nom de fichier (sans extension) :</translation>
    </message>
    <message>
        <source>Extract Param Block:</source>
        <translation>Modèle :</translation>
    </message>
    <message>
        <source>Extract Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>Extract parts of the file name and place in ID tags</source>
        <translation>Reprendre des parties du nom dans les tags ID</translation>
    </message>
    <message>
        <source>To ID Tags:</source>
        <translation>Vers les tags ID :</translation>
    </message>
    <message>
        <source>Extract Param: </source>
        <translation>Modèle : </translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titre :</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Année :</translation>
    </message>
    <message>
        <source>Artist:</source>
        <translation>Artiste :</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Album :</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Note :</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Also convert FLAC, AIFF, Ogg and Opus</source>
        <translation>Convertir aussi FLAC, AIFF, Ogg et Opus</translation>
    </message>
    <message>
        <source>The file chooser, &quot;Add Directory...&quot; and drops take these formats too; MP3 files are never found by &quot;Add Directory...&quot;</source>
        <translation>Le sélecteur de fichiers, « Ajouter un dossier... » et les dépôts prennent aussi ces formats ; « Ajouter un dossier... » ne trouve jamais de fichiers MP3</translation>
    </message>
    <message>
        <source>Skip files already converted</source>
        <translation>Sauter les convertis</translation>
    </message>
    <message>
        <source>A file whose output is newer than it is neither converted nor asked about</source>
        <translation>Un fichier dont le résultat est plus récent n’est ni converti ni demandé</translation>
    </message>
    <message>
        <source>Use the folder&apos;s cover picture</source>
        <translation>Pochette du dossier</translation>
    </message>
    <message>
        <source>A source without a picture gets cover, folder or front .jpg or .png of its folder</source>
        <translation>Une source sans image reçoit cover, folder ou front .jpg ou .png de son dossier</translation>
    </message>
    <message>
        <source>Simultaneous conversions</source>
        <translation>Conversions simultanées</translation>
    </message>
    <message>
        <source>How many files are converted at the same time; &quot;All cores&quot; uses every processor core</source>
        <translation>Nombre de fichiers convertis en même temps ; « Tous les cœurs » utilise chaque cœur du processeur</translation>
    </message>
    <message>
        <source>Please input filename and extract param block!</source>
        <translation>Veuillez saisir le nom de fichier et le modèle !</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Erreur :</translation>
    </message>
    <message>
        <source>Output names:</source>
        <translation>Noms de sortie :</translation>
    </message>
    <message>
        <source>Names that work on every drive</source>
        <translation>Noms valables sur tout support</translation>
    </message>
    <message>
        <source>Names that FAT, exFAT and NTFS take: no \ / : * ? &quot; &lt; &gt; |, no device names, at most 255 bytes; on such a drive always</source>
        <translation>Noms acceptés par FAT, exFAT et NTFS : ni \ / : * ? &quot; &lt; &gt; |, ni noms de périphérique, au plus 255 octets ; toujours sur un tel support</translation>
    </message>
    <message>
        <source>Placeholders: {artist}, {albumartist}, {album}, {title}, {track}, {disc}, {year}, {genre}, {basename}, {folder}; &quot;/&quot; makes folders. Empty: each output is named after its input.</source>
        <translation>Espaces réservés : {artist}, {albumartist}, {album}, {title}, {track}, {disc}, {year}, {genre}, {basename}, {folder} ; &quot;/&quot; crée des dossiers. Vide : chaque sortie porte le nom de son entrée.</translation>
    </message>
</context>
<context>
    <name>BatchRun</name>
    <message>
        <source>The output directory %1 does not exist. Create it?</source>
        <translation>Le dossier de sortie %1 n’existe pas. Le créer ?</translation>
    </message>
    <message>
        <source>Could not create the folder %1: a file of that name is in the way.</source>
        <translation>Impossible de créer le dossier %1 : un fichier de ce nom existe déjà.</translation>
    </message>
    <message>
        <source>Could not create the folder %1: %2.</source>
        <translation>Impossible de créer le dossier %1 : %2.</translation>
    </message>
    <message>
        <source> (+%1 more)</source>
        <translation> (+%1 autres)</translation>
    </message>
    <message>
        <source>Encoding %1 ...</source>
        <translation>Conversion de %1 ...</translation>
    </message>
    <message>
        <source>Encoding ...</source>
        <translation>Conversion ...</translation>
    </message>
    <message>
        <source>Not converted: %1 could not be started (error %2).</source>
        <translation>Non converti : %1 n’a pas pu être lancé (erreur %2).</translation>
    </message>
    <message>
        <source>Select files now?</source>
        <translation>Choisir des fichiers maintenant ?</translation>
    </message>
    <message>
        <source>Error:files not found!</source>
        <translation>Erreur : aucun fichier !</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Erreur :</translation>
    </message>
    <message>
        <source>Waiting for safe exiting of converting processs...<byte value="xd"/>
Click [yes] if you want to immediate break</source>
        <translation>Attente de la fin sûre des conversions...<byte value="xd"/>
Cliquez sur [Oui] pour interrompre immédiatement</translation>
    </message>
    <message>
        <source>NOTE:</source>
        <translation>REMARQUE :</translation>
    </message>
    <message>
        <source>current file of convert WILL BE BAD!</source>
        <translation>Le fichier en cours de conversion SERA INUTILISABLE !</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Êtes-vous sûr ?</translation>
    </message>
    <message>
        <source>Please input filename and extract param block!</source>
        <translation>Veuillez saisir le nom de fichier et le modèle !</translation>
    </message>
</context>
<context>
    <name>ConvertPage</name>
    <message>
        <source>Encoding ...</source>
        <translation>Conversion ...</translation>
    </message>
    <message>
        <source>Overall Progress</source>
        <translation>Progression totale</translation>
    </message>
    <message>
        <source>Files Completed</source>
        <translation>Fichiers terminés</translation>
    </message>
    <message>
        <source>S&amp;tart</source>
        <translation>&amp;Démarrer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open containing folder</source>
        <translation>Ouvrir le dossier parent</translation>
    </message>
    <message>
        <source>Copy path</source>
        <translation>Copier le chemin</translation>
    </message>
    <message>
        <source>Could not open the folder<byte value="xd"/>
%1<byte value="xd"/>
(error %2: it is gone, or no program on this desktop opens folders).</source>
        <translation>Impossible d’ouvrir le dossier<byte value="xd"/>
%1<byte value="xd"/>
(erreur %2 : il n’existe plus, ou aucun programme de ce bureau n’ouvre les dossiers).</translation>
    </message>
</context>
<context>
    <name>DirectorySearch</name>
    <message>
        <source>Select Directory:</source>
        <translation>Choisir un dossier :</translation>
    </message>
    <message>
        <source>Not added: these names are not valid UTF-8, which the file list cannot hold. Rename them to add them.

</source>
        <translation>Non ajoutés : ces noms ne sont pas en UTF-8 valide, que la liste ne peut pas contenir. Renommez-les pour les ajouter.

</translation>
    </message>
    <message>
        <source>
... and %1 more</source>
        <translation>
... et %1 autres</translation>
    </message>
    <message>
        <source>NOTE:</source>
        <translation>REMARQUE :</translation>
    </message>
    <message>
        <source>No WAV file was found, but 1 file of another format (FLAC, AIFF, Ogg or Opus) was left out.

Tick &quot;Also convert FLAC, AIFF, Ogg and Opus&quot; on the Setting page (Advanced) to add it.</source>
        <translation>Aucun fichier WAV trouvé, mais 1 fichier d’un autre format (FLAC, AIFF, Ogg ou Opus) a été laissé de côté.

Cochez « Convertir aussi FLAC, AIFF, Ogg et Opus » dans la page Réglages (Avancé) pour l’ajouter.</translation>
    </message>
    <message>
        <source>No WAV file was found, but %1 files of other formats (FLAC, AIFF, Ogg or Opus) were left out.

Tick &quot;Also convert FLAC, AIFF, Ogg and Opus&quot; on the Setting page (Advanced) to add them.</source>
        <translation>Aucun fichier WAV trouvé, mais %1 fichiers d’autres formats (FLAC, AIFF, Ogg ou Opus) ont été laissés de côté.

Cochez « Convertir aussi FLAC, AIFF, Ogg et Opus » dans la page Réglages (Avancé) pour les ajouter.</translation>
    </message>
</context>
<context>
    <name>DoneListModel</name>
    <message>
        <source>Converted</source>
        <translation>Converti</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Ignoré</translation>
    </message>
    <message>
        <source>%1
from %2</source>
        <translation>%1
à partir de %2</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Reason/note</source>
        <translation>Raison/remarque</translation>
    </message>
</context>
<context>
    <name>FileErrors</name>
    <message>
        <source>Bad File Name</source>
        <translation>Nom de fichier incorrect</translation>
    </message>
    <message>
        <source>File Not Found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Bad File Mode</source>
        <translation>Mode de fichier incorrect</translation>
    </message>
    <message>
        <source>File Already Open</source>
        <translation>Fichier déjà ouvert</translation>
    </message>
    <message>
        <source>Device I/O Error</source>
        <translation>Erreur d’entrée/sortie du périphérique</translation>
    </message>
    <message>
        <source>File Already Exists</source>
        <translation>Le fichier existe déjà</translation>
    </message>
    <message>
        <source>Disk Full</source>
        <translation>Disque plein</translation>
    </message>
    <message>
        <source>Input Past End Of File</source>
        <translation>Lecture au-delà de la fin du fichier</translation>
    </message>
    <message>
        <source>Device Unavailable</source>
        <translation>Périphérique indisponible</translation>
    </message>
    <message>
        <source>Disk Not Ready</source>
        <translation>Disque non prêt</translation>
    </message>
    <message>
        <source>Path Does Not Exist</source>
        <translation>Le chemin n’existe pas</translation>
    </message>
    <message>
        <source>File Error:</source>
        <translation>Erreur de fichier :</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>TOO MANY FILES!(MAX=%1)</source>
        <translation>TROP DE FICHIERS ! (MAX=%1)</translation>
    </message>
    <message>
        <source>NOTE:</source>
        <translation>REMARQUE :</translation>
    </message>
</context>
<context>
    <name>FilesPage</name>
    <message>
        <source>File list to be processed.</source>
        <translation>Fichiers à traiter.</translation>
    </message>
    <message>
        <source>Show the file list to be converted</source>
        <translation>La liste des fichiers à convertir</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 fichier</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
    <message>
        <source>&amp;Include SubDirectory</source>
        <translation>Avec &amp;sous-dossiers</translation>
    </message>
    <message>
        <source>Add &amp;Directory...</source>
        <translation>Ajouter un &amp;dossier...</translation>
    </message>
    <message>
        <source>Browse and add files from a directory</source>
        <translation>Choisir un dossier et ajouter ses fichiers</translation>
    </message>
    <message>
        <source>Add F&amp;ile...</source>
        <translation>&amp;Fichiers...</translation>
    </message>
    <message>
        <source>Browse and add one or more files under the same directory for conversion</source>
        <translation>Choisir un ou plusieurs fichiers d’un même dossier à convertir</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>Remove the selected files</source>
        <translation>Retirer les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Vider</translation>
    </message>
    <message>
        <source>Clear the whole file list</source>
        <translation>Vider toute la liste</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>Dossier cible :</translation>
    </message>
    <message>
        <source>Select Output Directory...</source>
        <translation>Choisir le dossier cible...</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Start conversion</source>
        <translation>Lancer la conversion</translation>
    </message>
</context>
<context>
    <name>FolderInput</name>
    <message>
        <source>Select Directory:</source>
        <translation>Choisir un dossier :</translation>
    </message>
</context>
<context>
    <name>FrmVesk</name>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Fichiers</translation>
    </message>
    <message>
        <source>File page</source>
        <translation>Page Fichiers</translation>
    </message>
    <message>
        <source>&amp;Setting</source>
        <translation>&amp;Réglages</translation>
    </message>
    <message>
        <source>Setting Page</source>
        <translation>Page Réglages</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>&amp;Convertir</translation>
    </message>
    <message>
        <source>Convert Page</source>
        <translation>Page Convertir</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;À propos</translation>
    </message>
    <message>
        <source>About Corvalen</source>
        <translation>À propos de Corvalen</translation>
    </message>
    <message>
        <source>Feed&amp;back</source>
        <translation>A&amp;vis</translation>
    </message>
    <message>
        <source>Give us feedback on bugs, feature suggestions or whatever is concerned with this product.</source>
        <translation>Écrivez-nous sur les bogues, les suggestions ou tout ce qui concerne ce produit.</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ai&amp;de</translation>
    </message>
    <message>
        <source>Open the software manual.</source>
        <translation>Ouvrir le manuel.</translation>
    </message>
    <message>
        <source>The saved settings could not be read: %1.<byte value="xd"/>
Corvalen starts with the default options and leaves that file as it is until it closes.</source>
        <translation>Les réglages enregistrés n’ont pas pu être lus : %1.<byte value="xd"/>
Corvalen démarre avec les options par défaut et laisse ce fichier intact jusqu’à sa fermeture.</translation>
    </message>
    <message>
        <source>Could not open a new e-mail to %1 (error %2).<byte value="xd"/>
Is an e-mail program set up on this desktop?</source>
        <translation>Impossible d’ouvrir un nouveau courriel à %1 (erreur %2).<byte value="xd"/>
Un programme de courriel est-il configuré sur ce bureau ?</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Avis</translation>
    </message>
</context>
<context>
    <name>LaunchPlanner</name>
    <message>
        <source>converted already</source>
        <translation>déjà converti</translation>
    </message>
    <message>
        <source>the output exists</source>
        <translation>la sortie existe</translation>
    </message>
</context>
<context>
    <name>OptionLists</name>
    <message>
        <source>0 (highest)</source>
        <translation>0 (maximale)</translation>
    </message>
    <message>
        <source>5 (medium)</source>
        <translation>5 (moyenne)</translation>
    </message>
    <message>
        <source>9 (lowest)</source>
        <translation>9 (minimale)</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>stéréo</translation>
    </message>
    <message>
        <source>joint stereo</source>
        <translation>joint stéréo</translation>
    </message>
    <message>
        <source>mid/side stereo</source>
        <translation>mid/side</translation>
    </message>
    <message>
        <source>All cores</source>
        <translation>Tous les cœurs</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>%1 converted, %2 failed, %3 skipped in %4</source>
        <translation>%1 convertis, %2 en échec, %3 ignorés en %4</translation>
    </message>
</context>
<context>
    <name>RunTally</name>
    <message>
        <source>Cancelled after %1 of %2</source>
        <translation>Annulé après %1 sur %2</translation>
    </message>
    <message>
        <source>%1 converted</source>
        <translation>%1 converti(s)</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 en échec</translation>
    </message>
    <message>
        <source>, %1 skipped</source>
        <translation>, %1 ignoré(s)</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>Sound files (%1);;Wave files(*.wav);;All files (*)</source>
        <translation>Fichiers audio (%1);;Fichiers Wave (*.wav);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Wave files(*.wav)</source>
        <translation>Fichiers Wave (*.wav)</translation>
    </message>
    <message>
        <source>Open Wave files (allows multiple selections)</source>
        <translation>Ouvrir des fichiers Wave (sélection multiple possible)</translation>
    </message>
    <message>
        <source>Could not open<byte value="xd"/>
%1<byte value="xd"/>
(error %2: the file is gone, or no program on this desktop opens this kind of file).</source>
        <translation>Impossible d’ouvrir<byte value="xd"/>
%1<byte value="xd"/>
(erreur %2 : le fichier a disparu, ou aucun programme de ce bureau n’ouvre ce type de fichier).</translation>
    </message>
</context>
<context>
    <name>SettingPage</name>
    <message>
        <source>Fixed Bitrate</source>
        <translation>Débit fixe</translation>
    </message>
    <message>
        <source>Specify the constant bitrate used for mp3 encoding</source>
        <translation>Le débit constant de l’encodage MP3</translation>
    </message>
    <message>
        <source>Additional options</source>
        <translation>Autres options</translation>
    </message>
    <message>
        <source>Variable Bitrate</source>
        <translation>Débit variable</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>ID3-Tag</source>
        <translation>Tag ID3</translation>
    </message>
    <message>
        <source>Bitrate (-b) </source>
        <translation>Débit (-b) </translation>
    </message>
    <message>
        <source>If the bitrate is higher, the encoded mp3 file will have better quality and larger file size</source>
        <translation>Plus le débit est élevé, meilleure est la qualité du MP3 et plus le fichier est gros</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>Haute qualité</translation>
    </message>
    <message>
        <source>recommended option, good quality, ok speed</source>
        <translation>conseillé : bonne qualité, vitesse correcte</translation>
    </message>
    <message>
        <source>Low quality</source>
        <translation>Basse qualité</translation>
    </message>
    <message>
        <source>faster encoding, relatively lower quality</source>
        <translation>encodage plus rapide, qualité un peu moindre</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>Dossier cible :</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Choisir...</translation>
    </message>
    <message>
        <source>Overwrite files.</source>
        <translation>Écraser les fichiers.</translation>
    </message>
    <message>
        <source>Variable bitrate (-v)</source>
        <translation>Débit variable (-v)</translation>
    </message>
    <message>
        <source>VBR quality</source>
        <translation>Qualité VBR</translation>
    </message>
    <message>
        <source>Minimum bitrate</source>
        <translation>Débit minimal</translation>
    </message>
    <message>
        <source>Maximum bitrate</source>
        <translation>Débit maximal</translation>
    </message>
    <message>
        <source>Enforce min. bitrate</source>
        <translation>Imposer le débit min.</translation>
    </message>
    <message>
        <source>Mode </source>
        <translation>Mode </translation>
    </message>
    <message>
        <source>Disable all filters</source>
        <translation>Aucun filtre</translation>
    </message>
    <message>
        <source>Copyrighted (-c)</source>
        <translation>Copyright (-c)</translation>
    </message>
    <message>
        <source>Non-original (-o)</source>
        <translation>Copie (-o)</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titre :</translation>
    </message>
    <message>
        <source>audio/song title</source>
        <translation>titre du morceau</translation>
    </message>
    <message>
        <source>Artist:</source>
        <translation>Artiste :</translation>
    </message>
    <message>
        <source>audio/song artist</source>
        <translation>artiste du morceau</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Année :</translation>
    </message>
    <message>
        <source>audio/song year of issue (1 to 9999)</source>
        <translation>année de parution (1 à 9999)</translation>
    </message>
    <message>
        <source>Track:</source>
        <translation>N° :</translation>
    </message>
    <message>
        <source>audio/song track number (1 to 255)</source>
        <translation>numéro du morceau (1 à 255)</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Album :</translation>
    </message>
    <message>
        <source>audio/song album</source>
        <translation>album du morceau</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Note :</translation>
    </message>
    <message>
        <source>user-defined text</source>
        <translation>texte libre</translation>
    </message>
    <message>
        <source>Genre:</source>
        <translation>Genre :</translation>
    </message>
    <message>
        <source>audio/song genre</source>
        <translation>genre du morceau</translation>
    </message>
    <message>
        <source>Ad&amp;vanced</source>
        <translation>A&amp;vancé</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>&amp;Défaut</translation>
    </message>
    <message>
        <source>Restore all options to the default setting</source>
        <translation>Rétablir toutes les options par défaut</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Sauver</translation>
    </message>
    <message>
        <source>Save the options for use in later sessions</source>
        <translation>Enregistrer les options pour les prochaines fois</translation>
    </message>
    <message>
        <source>Keep sub-folders</source>
        <translation>Garder les sous-dossiers</translation>
    </message>
    <message>
        <source>With an output directory, files found by &quot;Add Directory...&quot; or in a dropped folder keep their sub-folders below it</source>
        <translation>Avec un dossier cible, les fichiers trouvés par « Ajouter un dossier... » ou dans un dossier déposé gardent leurs sous-dossiers sous celui-ci</translation>
    </message>
    <message>
        <source>Select Output Directory:</source>
        <translation>Choisir le dossier cible :</translation>
    </message>
    <message>
        <source>Settings saved successfully.</source>
        <translation>Réglages enregistrés.</translation>
    </message>
    <message>
        <source>The options could not be saved.

</source>
        <translation>Les options n’ont pas pu être enregistrées.

</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>about %1 min left</source>
        <translation>encore environ %1 min</translation>
    </message>
    <message>
        <source>about %1 min %2 s left</source>
        <translation>encore environ %1 min %2 s</translation>
    </message>
    <message>
        <source>about %1 h left</source>
        <translation>encore environ %1 h</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>encore environ %1 h %2 min</translation>
    </message>
    <message>
        <source>Overall Progress</source>
        <translation>Progression totale</translation>
    </message>
</context>
</TS>
