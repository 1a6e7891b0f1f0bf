// Remembers whether the language was chosen on this device. The flag is no setting, so it is never synchronised.
#pragma once

namespace vintaro::FirstRunLanguageService {

bool NeedsSelection();
void MarkSelected();

}  // namespace vintaro::FirstRunLanguageService
