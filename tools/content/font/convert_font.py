# Converts the OpenType (CFF) Bebas Neue to TrueType outlines: fontforge -lang=py -script convert_font.py IN.otf OUT.ttf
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
# No FFTM table: it only holds FontForge's build time, which would make the output differ run to run.
font.generate(target, flags=("opentype", "no-FFTM-table", "omit-instructions"))
font.close()
