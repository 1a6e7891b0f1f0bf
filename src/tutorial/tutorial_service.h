// Remembers that this installation has been through the tutorial.
#pragma once

namespace vintaro::TutorialService {

bool IsCompleted();
/// Never for a signed-in player.
bool ShouldShowAtStartup();
void MarkCompleted();

}  // namespace vintaro::TutorialService
