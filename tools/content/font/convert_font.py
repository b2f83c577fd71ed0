# Converts the OpenType (CFF) Bebas Neue to TrueType outlines: fontforge -lang=py -script convert_font.py IN.otf OUT.ttf
import math
import sys

import fontforge

source, target = sys.argv[1], sys.argv[2]
font = fontforge.open(source)
# CFF outlines are cubic; TrueType needs quadratic ones. FontForge converts the whole layer.
font.layers["Fore"].is_quadratic = True
# The source names its family "Bebas Neue Regular" in the legacy name record (only the typographic
# record says "Bebas Neue"); the game asks for the family "Bebas Neue", so both records say so.
font.familyname = "Bebas Neue"
font.fullname = "Bebas Neue Regular"
font.appendSFNTName("English (US)", "Family", "Bebas Neue")
font.appendSFNTName("English (US)", "SubFamily", "Regular")
font.appendSFNTName("English (US)", "Fullname", "Bebas Neue Regular")
font.selection.all()
font.round()
font.correctDirection()
# The source's ascent (750 units) is lower than its accented capitals and rings (up to 887). SDL_ttf
# grows a line's box to fit such a glyph and moves its baseline down, so "MENÜ" would sit lower than
# "MENU". Every ascent the renderers read (hhea, OS/2 typo and win) is set to hold the tallest glyph of
# the font and every descent the deepest, so each line has one box and one baseline whatever its
# letters. The em square and the outlines stay as they are.
top = max(int(math.ceil(glyph.boundingBox()[3])) for glyph in font.glyphs())
bottom = min(int(math.floor(glyph.boundingBox()[1])) for glyph in font.glyphs())
ascent = max(top, font.ascent)
descent = max(-bottom, font.descent)
font.hhea_ascent_add = font.hhea_descent_add = False
font.os2_typoascent_add = font.os2_typodescent_add = False
font.os2_winascent_add = font.os2_windescent_add = False
font.hhea_ascent, font.hhea_descent, font.hhea_linegap = ascent, -descent, 0
font.os2_typoascent, font.os2_typodescent, font.os2_typolinegap = ascent, -descent, 0
font.os2_winascent, font.os2_windescent = ascent, descent
# No FFTM table: it only holds FontForge's build time, which would make the output differ run to run.
font.generate(target, flags=("opentype", "no-FFTM-table", "omit-instructions"))
font.close()
