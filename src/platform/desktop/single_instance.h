// One game runs per data folder. A second start hands its link to the first through a socket in that folder, and
// counts it as handed over only once the first has said that it took it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vintaro {

class SingleInstance {
public:
    explicit SingleInstance(const std::string& dataFolder);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    /// No other game holds the folder. Also true when the folder cannot be opened at all.
    bool IsFirst() const { return isFirst_; }

    /// In a second start: sends the link, which may be empty, to the running game. Should that game be ending, or
    /// end meanwhile, this one waits for it to be gone, takes its place and is the first, and the link stays its own.
    bool HandOver(const std::string& link);
    /// In the first: the next link that has arrived, without waiting. Once it has been read, `mayTake` says whether
    /// this game can still open it; only then is its sender told that it was taken. Otherwise it stays its sender's.
    std::optional<std::string> TakeLink(const std::function<bool()>& mayTake = [] { return true; });
    /// In the first, once it is ending: a second start no longer hands it a link, and waits to take its place. Links
    /// that have arrived but were not taken yet go back to their senders as not taken.
    void StopTakingLinks();

private:
    enum class Offer { Taken, NotTaken };

    /// Takes the folder and listens for links, unless another game holds it.
    bool TryToBeFirst();
    Offer OfferLink(const std::string& link) const;

    int folder_ = -1;
    int socket_ = -1;
    /// Second starts that have connected and whose link has not been read yet.
    std::vector<int> senders_;
    bool isFirst_ = true;
};

}  // namespace vintaro
