// One game runs per data folder. A second start hands its link to the first through a socket in that folder.
#pragma once

#include <optional>
#include <string>

namespace vintaro {

class SingleInstance {
public:
    explicit SingleInstance(const std::string& dataFolder);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    /// No other game holds the folder. Also true when the folder cannot be opened at all.
    bool IsFirst() const { return isFirst_; }

    /// In a second start: sends the link, which may be empty, to the running game. Should that game end meanwhile,
    /// this one takes its place and is the first, and the link stays its own.
    bool HandOver(const std::string& link);
    /// In the first: the next link that has arrived, without waiting.
    std::optional<std::string> TakeLink() const;
    /// In the first, once it is ending: a second start no longer hands it a link, and waits to take its place.
    void StopTakingLinks();

private:
    /// Takes the folder and listens for links, unless another game holds it.
    bool TryToBeFirst();

    int folder_ = -1;
    int socket_ = -1;
    bool isFirst_ = true;
};

}  // namespace vintaro
