<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AboutPage</name>
    <message>
        <source>Version 1.1.03</source>
        <translation>Versión 1.1.03</translation>
    </message>
    <message>
        <source>Free software: GNU General Public License, version 3 or later</source>
        <translation>Software libre: GNU GPL, versión 3 o posterior</translation>
    </message>
</context>
<context>
    <name>AdvancedOptionsPanel</name>
    <message>
        <source>Advanced Options</source>
        <translation>Opciones avanzadas</translation>
    </message>
    <message>
        <source>Extract the file name to ID Tags</source>
        <translation>Etiquetas del nombre de archivo</translation>
    </message>
    <message>
        <source>Form file name sample(without extension name):</source>
        <translation>Ejemplo de nombre de archivo (sin extensión):</translation>
    </message>
    <message>
        <source>Extract Param Block:</source>
        <translation>Patrón:</translation>
    </message>
    <message>
        <source>Extract Test</source>
        <translation>Probar</translation>
    </message>
    <message>
        <source>Extract parts of the file name and place in ID tags</source>
        <translation>Llevar partes del nombre a las etiquetas ID</translation>
    </message>
    <message>
        <source>To ID Tags:</source>
        <translation>A las etiquetas ID:</translation>
    </message>
    <message>
        <source>Extract Param: </source>
        <translation>Patrón: </translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Título:</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Año:</translation>
    </message>
    <message>
        <source>Artist:</source>
        <translation>Artista:</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Álbum:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Nota:</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>Also convert FLAC, AIFF, Ogg and Opus</source>
        <translation>Convertir también FLAC, AIFF, Ogg y Opus</translation>
    </message>
    <message>
        <source>The file chooser, &quot;Add Directory...&quot; and drops take these formats too; MP3 files are never found by &quot;Add Directory...&quot;</source>
        <translation>El selector de archivos, «Añadir carpeta...» y lo que se suelta aceptan también estos formatos; «Añadir carpeta...» nunca encuentra archivos MP3</translation>
    </message>
    <message>
        <source>Skip files already converted</source>
        <translation>Omitir los ya convertidos</translation>
    </message>
    <message>
        <source>A file whose output is newer than it is neither converted nor asked about</source>
        <translation>Un archivo cuyo resultado es más reciente no se convierte ni se pregunta</translation>
    </message>
    <message>
        <source>Use the folder&apos;s cover picture</source>
        <translation>Usar la portada de la carpeta</translation>
    </message>
    <message>
        <source>A source without a picture gets cover, folder or front .jpg or .png of its folder</source>
        <translation>Una fuente sin imagen recibe cover, folder o front .jpg o .png de su carpeta</translation>
    </message>
    <message>
        <source>Simultaneous conversions</source>
        <translation>Conversiones simultáneas</translation>
    </message>
    <message>
        <source>How many files are converted at the same time; &quot;All cores&quot; uses every processor core</source>
        <translation>Cuántos archivos se convierten a la vez; «Todos los núcleos» usa cada núcleo del procesador</translation>
    </message>
    <message>
        <source>Please input filename and extract param block!</source>
        <translation>¡Introduzca el nombre de archivo y el patrón!</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Error:</translation>
    </message>
    <message>
        <source>Output names:</source>
        <translation>Nombres de salida:</translation>
    </message>
    <message>
        <source>Names that work on every drive</source>
        <translation>Nombres válidos en cualquier unidad</translation>
    </message>
    <message>
        <source>Names that FAT, exFAT and NTFS take: no \ / : * ? &quot; &lt; &gt; |, no device names, at most 255 bytes; on such a drive always</source>
        <translation>Nombres que aceptan FAT, exFAT y NTFS: sin \ / : * ? &quot; &lt; &gt; |, sin nombres de dispositivo, como máximo 255 bytes; en esas unidades, siempre</translation>
    </message>
    <message>
        <source>Placeholders: {artist}, {albumartist}, {album}, {title}, {track}, {disc}, {year}, {genre}, {basename}, {folder}; &quot;/&quot; makes folders. Empty: each output is named after its input.</source>
        <translation>Marcadores: {artist}, {albumartist}, {album}, {title}, {track}, {disc}, {year}, {genre}, {basename}, {folder}; &quot;/&quot; crea carpetas. Vacío: cada salida lleva el nombre de su entrada.</translation>
    </message>
</context>
<context>
    <name>BatchRun</name>
    <message>
        <source>The output directory %1 does not exist. Create it?</source>
        <translation>La carpeta de salida %1 no existe. ¿Crearla?</translation>
    </message>
    <message>
        <source>Could not create the folder %1: a file of that name is in the way.</source>
        <translation>No se pudo crear la carpeta %1: un archivo con ese nombre lo impide.</translation>
    </message>
    <message>
        <source>Could not create the folder %1: %2.</source>
        <translation>No se pudo crear la carpeta %1: %2.</translation>
    </message>
    <message>
        <source> (+%1 more)</source>
        <translation> (+%1 más)</translation>
    </message>
    <message>
        <source>Encoding %1 ...</source>
        <translation>Convirtiendo %1 ...</translation>
    </message>
    <message>
        <source>Encoding ...</source>
        <translation>Convirtiendo ...</translation>
    </message>
    <message>
        <source>Not converted: %1 could not be started (error %2).</source>
        <translation>No convertido: no se pudo iniciar %1 (error %2).</translation>
    </message>
    <message>
        <source>Select files now?</source>
        <translation>¿Elegir archivos ahora?</translation>
    </message>
    <message>
        <source>Error:files not found!</source>
        <translation>Error: ¡no hay archivos!</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Error:</translation>
    </message>
    <message>
        <source>Waiting for safe exiting of converting processs...<byte value="xd"/>
Click [yes] if you want to immediate break</source>
        <translation>Esperando a que las conversiones terminen con seguridad...<byte value="xd"/>
Pulse [Sí] para interrumpir de inmediato</translation>
    </message>
    <message>
        <source>NOTE:</source>
        <translation>AVISO:</translation>
    </message>
    <message>
        <source>current file of convert WILL BE BAD!</source>
        <translation>¡El archivo que se está convirtiendo QUEDARÁ INSERVIBLE!</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>¿Está seguro?</translation>
    </message>
    <message>
        <source>Please input filename and extract param block!</source>
        <translation>¡Introduzca el nombre de archivo y el patrón!</translation>
    </message>
</context>
<context>
    <name>ConvertPage</name>
    <message>
        <source>Encoding ...</source>
        <translation>Convirtiendo ...</translation>
    </message>
    <message>
        <source>Overall Progress</source>
        <translation>Progreso total</translation>
    </message>
    <message>
        <source>Files Completed</source>
        <translation>Archivos terminados</translation>
    </message>
    <message>
        <source>S&amp;tart</source>
        <translation>&amp;Iniciar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Open containing folder</source>
        <translation>Abrir la carpeta contenedora</translation>
    </message>
    <message>
        <source>Copy path</source>
        <translation>Copiar la ruta</translation>
    </message>
    <message>
        <source>Could not open the folder<byte value="xd"/>
%1<byte value="xd"/>
(error %2: it is gone, or no program on this desktop opens folders).</source>
        <translation>No se pudo abrir la carpeta<byte value="xd"/>
%1<byte value="xd"/>
(error %2: ya no existe, o ningún programa de este escritorio abre carpetas).</translation>
    </message>
</context>
<context>
    <name>DirectorySearch</name>
    <message>
        <source>Select Directory:</source>
        <translation>Elegir carpeta:</translation>
    </message>
    <message>
        <source>Not added: these names are not valid UTF-8, which the file list cannot hold. Rename them to add them.

</source>
        <translation>No añadidos: estos nombres no son UTF-8 válido, que la lista no puede contener. Cámbielos de nombre para añadirlos.

</translation>
    </message>
    <message>
        <source>
... and %1 more</source>
        <translation>
... y %1 más</translation>
    </message>
    <message>
        <source>NOTE:</source>
        <translation>AVISO:</translation>
    </message>
    <message>
        <source>No WAV file was found, but 1 file of another format (FLAC, AIFF, Ogg or Opus) was left out.

Tick &quot;Also convert FLAC, AIFF, Ogg and Opus&quot; on the Setting page (Advanced) to add it.</source>
        <translation>No se encontró ningún archivo WAV, pero se omitió 1 archivo de otro formato (FLAC, AIFF, Ogg u Opus).

Marque «Convertir también FLAC, AIFF, Ogg y Opus» en la página Ajustes (Avanzado) para añadirlo.</translation>
    </message>
    <message>
        <source>No WAV file was found, but %1 files of other formats (FLAC, AIFF, Ogg or Opus) were left out.

Tick &quot;Also convert FLAC, AIFF, Ogg and Opus&quot; on the Setting page (Advanced) to add them.</source>
        <translation>No se encontró ningún archivo WAV, pero se omitieron %1 archivos de otros formatos (FLAC, AIFF, Ogg u Opus).

Marque «Convertir también FLAC, AIFF, Ogg y Opus» en la página Ajustes (Avanzado) para añadirlos.</translation>
    </message>
</context>
<context>
    <name>DoneListModel</name>
    <message>
        <source>Converted</source>
        <translation>Convertido</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fallido</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Omitido</translation>
    </message>
    <message>
        <source>%1
from %2</source>
        <translation>%1
desde %2</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Reason/note</source>
        <translation>Motivo/nota</translation>
    </message>
</context>
<context>
    <name>FileErrors</name>
    <message>
        <source>Bad File Name</source>
        <translation>Nombre de archivo no válido</translation>
    </message>
    <message>
        <source>File Not Found</source>
        <translation>Archivo no encontrado</translation>
    </message>
    <message>
        <source>Bad File Mode</source>
        <translation>Modo de archivo no válido</translation>
    </message>
    <message>
        <source>File Already Open</source>
        <translation>Archivo ya abierto</translation>
    </message>
    <message>
        <source>Device I/O Error</source>
        <translation>Error de E/S del dispositivo</translation>
    </message>
    <message>
        <source>File Already Exists</source>
        <translation>El archivo ya existe</translation>
    </message>
    <message>
        <source>Disk Full</source>
        <translation>Disco lleno</translation>
    </message>
    <message>
        <source>Input Past End Of File</source>
        <translation>Lectura más allá del final del archivo</translation>
    </message>
    <message>
        <source>Device Unavailable</source>
        <translation>Dispositivo no disponible</translation>
    </message>
    <message>
        <source>Disk Not Ready</source>
        <translation>Disco no preparado</translation>
    </message>
    <message>
        <source>Path Does Not Exist</source>
        <translation>La ruta no existe</translation>
    </message>
    <message>
        <source>File Error:</source>
        <translation>Error de archivo:</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>TOO MANY FILES!(MAX=%1)</source>
        <translation>¡DEMASIADOS ARCHIVOS! (MÁX=%1)</translation>
    </message>
    <message>
        <source>NOTE:</source>
        <translation>AVISO:</translation>
    </message>
</context>
<context>
    <name>FilesPage</name>
    <message>
        <source>File list to be processed.</source>
        <translation>Archivos que se procesarán.</translation>
    </message>
    <message>
        <source>Show the file list to be converted</source>
        <translation>La lista de archivos que se convertirán</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 archivo</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 archivos</translation>
    </message>
    <message>
        <source>&amp;Include SubDirectory</source>
        <translation>Con &amp;subcarpetas</translation>
    </message>
    <message>
        <source>Add &amp;Directory...</source>
        <translation>Añadir &amp;carpeta...</translation>
    </message>
    <message>
        <source>Browse and add files from a directory</source>
        <translation>Elegir una carpeta y añadir sus archivos</translation>
    </message>
    <message>
        <source>Add F&amp;ile...</source>
        <translation>A&amp;rchivos...</translation>
    </message>
    <message>
        <source>Browse and add one or more files under the same directory for conversion</source>
        <translation>Elegir uno o varios archivos de una misma carpeta para convertir</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Quitar</translation>
    </message>
    <message>
        <source>Remove the selected files</source>
        <translation>Quitar los archivos seleccionados</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Vaciar</translation>
    </message>
    <message>
        <source>Clear the whole file list</source>
        <translation>Vaciar toda la lista</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>Carpeta destino:</translation>
    </message>
    <message>
        <source>Select Output Directory...</source>
        <translation>Elegir carpeta destino...</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Start conversion</source>
        <translation>Iniciar la conversión</translation>
    </message>
</context>
<context>
    <name>FolderInput</name>
    <message>
        <source>Select Directory:</source>
        <translation>Elegir carpeta:</translation>
    </message>
</context>
<context>
    <name>FrmVesk</name>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Archivos</translation>
    </message>
    <message>
        <source>File page</source>
        <translation>Página Archivos</translation>
    </message>
    <message>
        <source>&amp;Setting</source>
        <translation>A&amp;justes</translation>
    </message>
    <message>
        <source>Setting Page</source>
        <translation>Página Ajustes</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>&amp;Convertir</translation>
    </message>
    <message>
        <source>Convert Page</source>
        <translation>Página Convertir</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Acerca &amp;de</translation>
    </message>
    <message>
        <source>About Corvalen</source>
        <translation>Acerca de Corvalen</translation>
    </message>
    <message>
        <source>Feed&amp;back</source>
        <translation>&amp;Opinión</translation>
    </message>
    <message>
        <source>Give us feedback on bugs, feature suggestions or whatever is concerned with this product.</source>
        <translation>Escríbanos sobre errores, sugerencias o cualquier cosa relacionada con este producto.</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>Open the software manual.</source>
        <translation>Abrir el manual.</translation>
    </message>
    <message>
        <source>The saved settings could not be read: %1.<byte value="xd"/>
Corvalen starts with the default options and leaves that file as it is until it closes.</source>
        <translation>No se pudieron leer los ajustes guardados: %1.<byte value="xd"/>
Corvalen arranca con las opciones predeterminadas y deja ese archivo intacto hasta cerrarse.</translation>
    </message>
    <message>
        <source>Could not open a new e-mail to %1 (error %2).<byte value="xd"/>
Is an e-mail program set up on this desktop?</source>
        <translation>No se pudo abrir un correo nuevo a %1 (error %2).<byte value="xd"/>
¿Hay un programa de correo configurado en este escritorio?</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Opinión</translation>
    </message>
</context>
<context>
    <name>LaunchPlanner</name>
    <message>
        <source>converted already</source>
        <translation>ya convertido</translation>
    </message>
    <message>
        <source>the output exists</source>
        <translation>la salida existe</translation>
    </message>
</context>
<context>
    <name>OptionLists</name>
    <message>
        <source>0 (highest)</source>
        <translation>0 (máxima)</translation>
    </message>
    <message>
        <source>5 (medium)</source>
        <translation>5 (media)</translation>
    </message>
    <message>
        <source>9 (lowest)</source>
        <translation>9 (mínima)</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>estéreo</translation>
    </message>
    <message>
        <source>joint stereo</source>
        <translation>joint stereo</translation>
    </message>
    <message>
        <source>mid/side stereo</source>
        <translation>medio/lateral</translation>
    </message>
    <message>
        <source>All cores</source>
        <translation>Todos los núcleos</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ninguno</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>%1 converted, %2 failed, %3 skipped in %4</source>
        <translation>%1 convertidos, %2 fallidos, %3 omitidos en %4</translation>
    </message>
</context>
<context>
    <name>RunTally</name>
    <message>
        <source>Cancelled after %1 of %2</source>
        <translation>Cancelado tras %1 de %2</translation>
    </message>
    <message>
        <source>%1 converted</source>
        <translation>%1 convertidos</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 fallidos</translation>
    </message>
    <message>
        <source>, %1 skipped</source>
        <translation>, %1 omitidos</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>Sound files (%1);;Wave files(*.wav);;All files (*)</source>
        <translation>Archivos de sonido (%1);;Archivos Wave (*.wav);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Wave files(*.wav)</source>
        <translation>Archivos Wave (*.wav)</translation>
    </message>
    <message>
        <source>Open Wave files (allows multiple selections)</source>
        <translation>Abrir archivos Wave (se pueden elegir varios)</translation>
    </message>
    <message>
        <source>Could not open<byte value="xd"/>
%1<byte value="xd"/>
(error %2: the file is gone, or no program on this desktop opens this kind of file).</source>
        <translation>No se pudo abrir<byte value="xd"/>
%1<byte value="xd"/>
(error %2: el archivo ya no está, o ningún programa de este escritorio abre este tipo de archivo).</translation>
    </message>
</context>
<context>
    <name>SettingPage</name>
    <message>
        <source>Fixed Bitrate</source>
        <translation>Tasa fija</translation>
    </message>
    <message>
        <source>Specify the constant bitrate used for mp3 encoding</source>
        <translation>La tasa de bits constante de la codificación MP3</translation>
    </message>
    <message>
        <source>Additional options</source>
        <translation>Más opciones</translation>
    </message>
    <message>
        <source>Variable Bitrate</source>
        <translation>Tasa variable</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>ID3-Tag</source>
        <translation>Etiqueta ID3</translation>
    </message>
    <message>
        <source>Bitrate (-b) </source>
        <translation>Tasa (-b) </translation>
    </message>
    <message>
        <source>If the bitrate is higher, the encoded mp3 file will have better quality and larger file size</source>
        <translation>Cuanto mayor es la tasa, mejor calidad y mayor tamaño tiene el MP3</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>Alta calidad</translation>
    </message>
    <message>
        <source>recommended option, good quality, ok speed</source>
        <translation>recomendado: buena calidad, velocidad aceptable</translation>
    </message>
    <message>
        <source>Low quality</source>
        <translation>Baja calidad</translation>
    </message>
    <message>
        <source>faster encoding, relatively lower quality</source>
        <translation>codificación más rápida, calidad algo menor</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>Carpeta destino:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Elegir...</translation>
    </message>
    <message>
        <source>Overwrite files.</source>
        <translation>Sobrescribir archivos.</translation>
    </message>
    <message>
        <source>Variable bitrate (-v)</source>
        <translation>Tasa variable (-v)</translation>
    </message>
    <message>
        <source>VBR quality</source>
        <translation>Calidad VBR</translation>
    </message>
    <message>
        <source>Minimum bitrate</source>
        <translation>Tasa mínima</translation>
    </message>
    <message>
        <source>Maximum bitrate</source>
        <translation>Tasa máxima</translation>
    </message>
    <message>
        <source>Enforce min. bitrate</source>
        <translation>Forzar tasa mínima</translation>
    </message>
    <message>
        <source>Mode </source>
        <translation>Modo </translation>
    </message>
    <message>
        <source>Disable all filters</source>
        <translation>Sin filtros</translation>
    </message>
    <message>
        <source>Copyrighted (-c)</source>
        <translation>Copyright (-c)</translation>
    </message>
    <message>
        <source>Non-original (-o)</source>
        <translation>Copia (-o)</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Título:</translation>
    </message>
    <message>
        <source>audio/song title</source>
        <translation>título de la canción</translation>
    </message>
    <message>
        <source>Artist:</source>
        <translation>Artista:</translation>
    </message>
    <message>
        <source>audio/song artist</source>
        <translation>artista de la canción</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Año:</translation>
    </message>
    <message>
        <source>audio/song year of issue (1 to 9999)</source>
        <translation>año de publicación (1 a 9999)</translation>
    </message>
    <message>
        <source>Track:</source>
        <translation>Pista:</translation>
    </message>
    <message>
        <source>audio/song track number (1 to 255)</source>
        <translation>número de pista (1 a 255)</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Álbum:</translation>
    </message>
    <message>
        <source>audio/song album</source>
        <translation>álbum de la canción</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Nota:</translation>
    </message>
    <message>
        <source>user-defined text</source>
        <translation>texto libre</translation>
    </message>
    <message>
        <source>Genre:</source>
        <translation>Género:</translation>
    </message>
    <message>
        <source>audio/song genre</source>
        <translation>género de la canción</translation>
    </message>
    <message>
        <source>Ad&amp;vanced</source>
        <translation>A&amp;vanzado</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>&amp;Predet.</translation>
    </message>
    <message>
        <source>Restore all options to the default setting</source>
        <translation>Restablecer todas las opciones predeterminadas</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Save the options for use in later sessions</source>
        <translation>Guardar las opciones para más adelante</translation>
    </message>
    <message>
        <source>Keep sub-folders</source>
        <translation>Mantener subcarpetas</translation>
    </message>
    <message>
        <source>With an output directory, files found by &quot;Add Directory...&quot; or in a dropped folder keep their sub-folders below it</source>
        <translation>Con una carpeta destino, los archivos hallados por «Añadir carpeta...» o en una carpeta soltada conservan sus subcarpetas bajo ella</translation>
    </message>
    <message>
        <source>Select Output Directory:</source>
        <translation>Elegir carpeta destino:</translation>
    </message>
    <message>
        <source>Settings saved successfully.</source>
        <translation>Ajustes guardados.</translation>
    </message>
    <message>
        <source>The options could not be saved.

</source>
        <translation>No se pudieron guardar las opciones.

</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>about %1 min left</source>
        <translation>quedan unos %1 min</translation>
    </message>
    <message>
        <source>about %1 min %2 s left</source>
        <translation>quedan unos %1 min %2 s</translation>
    </message>
    <message>
        <source>about %1 h left</source>
        <translation>quedan unas %1 h</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>quedan unas %1 h %2 min</translation>
    </message>
    <message>
        <source>Overall Progress</source>
        <translation>Progreso total</translation>
    </message>
</context>
</TS>
