#pragma once
// One game per save. Two copies on the same data folder would both autosave, the last writer
// silently discarding the other's progress, so the first copy holds a lock file in the folder for
// its whole run. A later start leaves the save alone: it asks the running copy, over a local
// socket named after the folder, to bring its window to the front, and ends. A lock left by a copy
// that was killed names a process that no longer runs, and is taken over.

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;
class QObject;
class QWidget;

namespace brassvale {

class ReadWatch;

class SingleInstance {
  public:
    enum class Claim {
        Ours,           // this copy holds the folder
        HandedOver,     // another copy holds it and has been asked to come to the front
        HeldElsewhere,  // another copy holds it and could not be reached
        Unguarded,      // the lock file cannot be made (a read-only folder): run without it
    };

    // `data_dir` is the folder the save lives in; nothing happens until claim().
    explicit SingleInstance(std::filesystem::path data_dir);
    ~SingleInstance();  // releases the lock, if this copy holds it
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock (making the folder if need be) and, once held, listens for later starts.
    Claim claim();
    // claim() for main(): says what happened when it matters and gives the status to end the
    // program with, or nothing when the game is to run.
    std::optional<int> claim_or_explain();

    // Called, while this copy holds the folder, each time a later start asks for the window.
    void on_raise_requested(std::function<void()> raise) { raise_ = std::move(raise); }

    QString lock_path() const;
    // The name of the socket the holder listens on, in the abstract namespace of local sockets
    // (no file to leave behind): the user's id and a digest of the data folder's absolute name.
    std::string socket_name() const;
    bool listening() const { return listener_ >= 0; }

  private:
    void listen();
    void answer();
    bool ask_holder_to_raise() const;

    std::filesystem::path data_dir_;
    std::unique_ptr<QLockFile> lock_;
    int listener_ = -1;
    // Answers later starts on the thread that claimed the folder.
    std::unique_ptr<QObject> answers_on_;
    std::unique_ptr<ReadWatch> watch_;
    std::function<void()> raise_;
};

// Shows a window, restores it when minimized and asks the window manager to bring it forward.
void bring_to_front(QWidget& window);

}  // namespace brassvale
