#pragma once
// Text from outside the program (file names, the words of a script, what the command line was
// given) as a message shows it: on one printable line of a terminal, whatever bytes it holds.

#include <string>
#include <string_view>

namespace quadrake {

// The text with every byte outside printable ASCII written as \xNN.
std::string Printable(std::string_view text);

// A word of a script in single quotes, cut short after 40 characters ('word', 'word...').
std::string ShownWord(std::string_view word);

// Whether a name holds only letters, digits and _.-/+=,:@%: a word that a message and the shell
// alike take as it is.
bool IsPlainName(std::string_view name);

// A file name, whole: as it is when it is plain, otherwise in single quotes like a word, so that
// "FILE:LINE:" reads as always for every ordinary name.
std::string ShownName(std::string_view name);

}  // namespace quadrake
