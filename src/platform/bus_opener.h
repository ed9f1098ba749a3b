#pragma once
// Connects to a D-Bus bus without ever holding up the main thread. The toolkit's connect blocks
// until the bus has answered, and a bus that takes the connection but never answers kept the
// window from opening for minutes; so the bus is first probed on a helper thread (bus_probe.h)
// and only one that answers is connected to, on that thread too. The connection then arrives on
// the main thread; for a bus that never answers, or none at all, nothing arrives. Whatever uses
// the connection afterwards must only make asynchronous calls with short timeouts.

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace brassvale {

class BusOpener : public QObject {
    Q_OBJECT

  public:
    enum class Bus { session, system };
    using Ready = std::function<void(const QDBusConnection&)>;

    // How long the bus has to answer the probe.
    static constexpr std::chrono::milliseconds PROBE_LIMIT{3000};

    // The session or system bus, at the address the environment gives.
    explicit BusOpener(Bus bus, QObject* parent = nullptr);
    // The bus at this address (tests).
    explicit BusOpener(const QString& address, QObject* parent = nullptr);
    // A connection still on its way is dropped.
    ~BusOpener() override;

    // Starts connecting, once; `ready` runs on this object's thread with the connection.
    void open(Ready ready);

    // True from open() until the helper thread is done.
    bool opening() const;

    // Helper threads of any opener still at work: the program does not wait for them at its end.
    static int helpers_out() { return helpers_out_.load(); }

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    static std::atomic<int> helpers_out_;
};

}  // namespace brassvale
