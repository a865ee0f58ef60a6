#pragma once

// Which face a read document asks for where an RTF file names a font.
enum class RtfFaces {
    // The named face, or the stand-in this machine has for it (DocumentFonts::familyFor).
    Available,
    // The name as the file writes it, without asking the font database: for reading the text
    // alone, since the database's first use reads the font configuration of the whole system.
    AsWritten,
};
