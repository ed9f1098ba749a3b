#include "screen/widgets/press_filter.h"

#include <QPointingDevice>

namespace brassvale {

bool PressFilter::from_touchscreen(const QPointerEvent* event) {
    const QPointingDevice* device = event->pointingDevice();
    return device != nullptr && device->type() == QInputDevice::DeviceType::TouchScreen;
}

bool PressFilter::counts_as_new_press(const QMouseEvent& mouse) const {
    // As the double click alone (X11), or as a press marked as the start of a double click and
    // then the double click, or as a press and then the double click while the button is down.
    if (mouse.type() == QEvent::MouseButtonPress)
        return !mouse.flags().testFlag(Qt::MouseEventCreatedDoubleClick);
    return !left_down_;
}

}  // namespace brassvale
