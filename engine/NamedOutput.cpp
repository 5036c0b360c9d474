/*
 * Builds the output path of one input from a NamingRequest, so that every caller names outputs
 * alike. The extension is ".wav" for an MP3 input and ".mp3" otherwise. Without a usable pattern
 * it either hands over to OutputPathOf or, for portable names, makes the part below the base
 * folder portable. With a pattern, the pattern's expansion is appended to the output directory or
 * the input's folder.
 */
#include "NamedOutput.h"

#include "AudioFiles.h"
#include "FileSystem.h"
#include "FileSystems.h"
#include "PortableNames.h"

using namespace Qt::StringLiterals;

namespace Batch {

OutputPath NamedOutputPath(const NamingRequest &request)
{
    const QString &input = request.input;
    const QString outputDirectory =
        request.outputDirectory.isEmpty() ? QString() : FileSystem::WithTrailingSeparator(request.outputDirectory);
    const QString kept = KeptFolderOf(input, request.root);
    const QString extension = AudioFiles::IsMp3(input) ? u".wav"_s : u".mp3"_s;

    if (request.pattern.isEmpty() || !request.pattern.isValid()) {
        // Sub-folders are kept below an output directory only.
        const QString subFolder = request.keepFolders && !outputDirectory.isEmpty() ? kept : QString();
        if (!request.portable)
            return OutputPathOf(input, outputDirectory + subFolder);
        const QString base = outputDirectory.isEmpty() ? FolderOf(input) : outputDirectory;
        const QString path = base + OutputNames::PortablePath(subFolder + FileStemOf(input) + extension);
        // Like the pattern case, it returns the path with its extension chopped off first and the
        // full path second.
        return {path.endsWith(extension) ? path.chopped(extension.size()) : path, path};
    }

    NameSource source;
    source.tags = request.tags;
    source.baseName = FileStemOf(input);
    // {folder} takes the kept sub-folder without its trailing separator, for example "Live/"
    // becomes "Live".
    source.folder = kept.endsWith(FileSystem::NativeSeparator) ? kept.chopped(1) : kept;
    const QString base = outputDirectory.isEmpty() ? FolderOf(input) : outputDirectory;
    const QString path = base + request.pattern.expand(source, extension, request.portable);
    // A name cut to its length keeps its extension, so the path always ends in it.
    return {path.endsWith(extension) ? path.chopped(extension.size()) : path, path};
}

bool PortableNamesFor(const QString &input, const QString &outputDirectory, bool portableSetting,
                      const FileSystems &fileSystems)
{
    return portableSetting ||
           PortableNamesIn(outputDirectory.isEmpty() ? FolderOf(input) : outputDirectory, false, fileSystems);
}

} // namespace Batch
