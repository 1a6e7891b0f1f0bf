// Takes a GameDriver through a tutorial.
#pragma once

#include <functional>

#include "support/game_driver.h"

namespace vintaro::test {

/// Starts the tutorial without the menu and waits until its program runs.
void StartTutorial(GameDriver& game);

/// Answers the questions of the first lesson and turns its pages, by taps, until the run ends.
/// `onPage` is called whenever the lesson waits for the player.
void PlayFirstLesson(GameDriver& game, const std::function<void()>& onPage = [] {});

}  // namespace vintaro::test
