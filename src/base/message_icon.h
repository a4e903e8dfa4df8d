#pragma once

namespace vorlen {

/// The picture beside the text of a message box.
enum class MessageIcon { None, Information, Question, Warning, Error };

} // namespace vorlen
