// The file dialogs' part of the platform's reset.
#pragma once

namespace corvane::user {

void reset_file_dialogs();

} // namespace corvane::user
