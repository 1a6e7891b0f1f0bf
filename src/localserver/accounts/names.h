// What players are called, as other players read it: one form for each name, nothing in it that shows nothing, and
// a look by which two names that a reader cannot tell apart are found to be one. Shared by accounts and anonymous
// players.
#pragma once

#include <string>
#include <string_view>

namespace vintaro::localserver {

/// The one form in which a name is stored and shown (NFKC): full-width letters, ligatures, and a letter written with
/// its accent or as the two, become the plain letters that they show.
std::string NormalName(std::string_view name);

/// Whether the name holds a character that shows nothing or changes how the rest is shown: format characters such as
/// zero-width spaces, joiners and the marks that reorder text from right to left, the other default-ignorable ones,
/// blanks that are no space, and those that no version of Unicode assigns; and marks that show nothing more or on no
/// letter: one written twice in a row, a dot above a letter that has one, and one that begins the name or a word.
bool HoldsInvisible(std::string_view name);

/// What a reader sees of a name, so that two that look alike have the same look: its normal form, case folded and
/// mapped through the confusables of Unicode (Cyrillic "а" and Latin "a", "rn" and "m", "1" and "l").
std::string LookOf(std::string_view name);

}  // namespace vintaro::localserver
