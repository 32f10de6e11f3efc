// kdsp-unitemu: runs an emulated unit on a pseudo-terminal until interrupted.
//
//   kdsp-unitemu [-v] [--silent]
//
// Prints the pty's device and the path to start kdsp with (in KDSP_PORTS):
// one that goes away with the emulator, so a kdsp left running after it
// never reaches another pty that inherits the device's number.

#include "device/protocolmessage.h"
#include "unitemulator.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

void usage(const char* argv0)
{
    std::printf("usage: %s [-v] [--silent]\n"
                "  -v        print every request frame the unit receives\n"
                "  --silent  a port that exists but never answers\n",
                argv0);
}

} // namespace

int main(int argc, char* argv[])
{
    bool verbose = false;
    bool silent = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "--silent") == 0) {
            silent = true;
        } else {
            usage(argv[0]);
            return std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }

    // Block the stop signals before the emulator's thread exists, so only
    // this thread receives them (via sigtimedwait below).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    UnitEmulator unit;
    if (!unit.isValid()) {
        std::fprintf(stderr, "kdsp-unitemu: cannot create a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    if (!silent)
        unit.loadPlausibleUnit();

    const QByteArray path = unit.portPath().toLocal8Bit();
    std::printf("Emulated unit (%s) on %s\n", silent ? "silent" : "product code 10",
                unit.deviceName().toLocal8Bit().constData());
    std::printf("Run kdsp against it with:\n  KDSP_PORTS=%s ./kdsp\n", path.constData());
    std::printf("Ctrl-C stops the emulator.\n");
    std::fflush(stdout);

    long long total = 0;
    const timespec tick{0, 200 * 1000 * 1000};
    for (;;) {
        const int sig = sigtimedwait(&stopSignals, nullptr, &tick);
        // Taken every tick so a long session does not pile up its log.
        const QList<EmulatedRequest> requests = unit.takeRequests();
        total += requests.size();
        if (verbose) {
            for (const EmulatedRequest& r : requests) {
                std::printf("cmd %3u (0x%02X) len %3d%s  %s\n", unsigned(r.cmd), unsigned(r.cmd),
                            int(r.payload.size()), r.checksumOk ? "" : " BAD CHECKSUM",
                            r.raw.toHex(' ').constData());
            }
            std::fflush(stdout);
        }
        if (sig > 0)
            break;
    }
    std::printf("kdsp-unitemu: %lld request(s) received\n", total);
    return 0;
}
