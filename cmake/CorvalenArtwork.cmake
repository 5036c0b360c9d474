# The pictures are rendered from their SVG sources at build time, so that no PNG can drift from its drawing:
# rsvg-convert (Debian librsvg2-bin) draws them, their words set in DejaVu Sans (fonts-dejavu-core).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# corvalen_render_svg(<svg> <png> <width> <height>)
# <png> is <svg> drawn at exactly <width> x <height> pixels (stretched when the proportions differ).
function(corvalen_render_svg svg png width height)
    get_filename_component(svg ${svg} ABSOLUTE)
    get_filename_component(folder ${png} DIRECTORY)
    get_filename_component(name ${png} NAME)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${RSVG_CONVERT} --width ${width} --height ${height} --output ${png} ${svg}
        DEPENDS ${svg}
        COMMENT "Rendering ${name} (${width}x${height})"
        VERBATIM)
endfunction()

# corvalen_render_picture(<svg> <folder> <width> <height> <files-var>)
# NAME.png for scale 1 at <width> x <height>, and NAME@2x.png for scale 2 at twice that, both in <folder>
# (NAME is the SVG's); their names are appended to <files-var>.
function(corvalen_render_picture svg folder width height files_var)
    get_filename_component(name ${svg} NAME_WE)
    math(EXPR width2 "${width} * 2")
    math(EXPR height2 "${height} * 2")
    corvalen_render_svg(${svg} ${folder}/${name}.png ${width} ${height})
    corvalen_render_svg(${svg} ${folder}/${name}@2x.png ${width2} ${height2})
    set(${files_var} ${${files_var}} ${name}.png ${name}@2x.png PARENT_SCOPE)
endfunction()

# corvalen_write_qrc(<qrc> <prefix> <files...>): a Qt resource file that holds <files> (relative to it).
function(corvalen_write_qrc qrc prefix)
    set(entries)
    foreach(file ${ARGN})
        string(APPEND entries "        <file>${file}</file>\n")
    endforeach()
    file(CONFIGURE OUTPUT ${qrc}
         CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"${prefix}\">\n${entries}    </qresource>\n</RCC>\n")
endfunction()
