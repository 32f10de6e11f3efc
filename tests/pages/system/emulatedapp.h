#pragma once

// The real program against an emulated unit on a pseudo-terminal, for the
// end-to-end tests of the setup pages: the unit answers everything the
// program asks and its programs are valid images.
//
//   EmulatedApp app;
//   void initTestCase() { QVERIFY(app.start()); }
//   void cleanupTestCase() { app.stop(); }

#include "device/idevice.h"
#include "device/protocol.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "mainlink.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "unitemulator.h"

#include <QTest>

#include <memory>

class EmulatedApp
{
public:
    // Makes COM1 the emulated unit and brings the main window up.
    bool start()
    {
        m_unit = std::make_unique<UnitEmulator>();
        if (!m_unit->isValid())
            return false;
        setKdspPorts({m_unit->portPath()});
        m_unit->loadPlausibleUnit();
        QByteArray image(320, '\0');
        image[318] = char(0xA5);
        image[319] = char(0x5A);
        m_unit->setHandler(CMD_READ_PROGRAM_PART, [image](const EmulatedRequest& r) {
            if (r.payload.size() != 2 || quint8(r.payload[1]) > 4)
                return EmulatedReply::none();
            return EmulatedReply::withData(r.payload + image.mid(quint8(r.payload[1]) * 64, 64));
        });
        kdsp::prepareStartup();
        m_window = kdsp::startApplication();
        return m_window != nullptr;
    }

    // Logs off if online, lets the link run out and closes the program.
    void stop()
    {
        QVERIFY(logOffMainLink());
        if (auto* engine = dynamic_cast<CProtocol*>(g_pTop->protocol))
            engine->waitIdle(5000);
        kdsp::finishApplication(std::move(m_window));
        m_unit.reset();
        setKdspPorts({});
    }

    UnitEmulator& unit() const { return *m_unit; }
    CMainWindow* window() const { return m_window.get(); }

private:
    std::unique_ptr<UnitEmulator> m_unit;
    std::unique_ptr<CMainWindow> m_window;
};
