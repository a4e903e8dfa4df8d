#pragma once

namespace vorlen::dsp3 {

/// The first step of decompression. The game gives the number of codes, the number of symbols to decode, and then a
/// word of the stream whenever the status asks for one. It gets literals and copies, and carries them out itself.
void Dsp3DecodeCodeCount();

} // namespace vorlen::dsp3
