/*
 * Shows an image scaled to fit the widget and keeps the scaled copy for painting. A resize before
 * the first frame tries to hand the scaling to a helper thread; otherwise it is done at once. The
 * next paint waits for that job and uses its result only if it still matches. The image is held by
 * pointer, so it must stay alive while it is set here.
 */
#include "screen/widgets/picture.h"

#include <QImage>
#include <QPainter>
#include <utility>

#include "screen/text/helper_threads.h"
#include "screen/widgets/first_frame.h"

namespace brassvale {

Picture::Picture(const LayoutUnits& units, const QPixmap* image, double side, QWidget* parent)
    : QWidget(parent), units_(units), image_(image) {
    size_units.w = side;
    size_units.h = side;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_units();
}

struct Picture::ScaleJob {
    const QPixmap* from = nullptr;
    QSize target;  // device pixels
    qreal dpr = 1;
    QImage result;
    uint64_t helper = 0;
    // The helper writes through a raw pointer to this job, so the job must not be freed before the
    // helper ends.
    ~ScaleJob() { helper_threads::join(helper); }
};

// Defined here because the unique_ptr needs the complete ScaleJob to delete it.
Picture::~Picture() = default;

void Picture::set_image(const QPixmap* image) {
    if (image == image_) return;
    image_ = image;
    // A picture still to be shown is scaled when it is given its size.
    if (!testAttribute(Qt::WA_PendingResizeEvent)) rescale();
    update();
}

void Picture::apply_units() {
    size_units.apply(this, units_);
}

void Picture::resizeEvent(QResizeEvent*) {
    if (!painted_ && before_first_frame(*this) && start_scaling()) return;
    rescale();
}

bool Picture::start_scaling() {
    job_.reset();
    if (!image_ || image_->isNull() || width() <= 0 || height() <= 0) return false;
    auto job = std::make_unique<ScaleJob>();
    job->from = image_;
    job->dpr = devicePixelRatioF();
    job->target = QSize(width(), height()) * job->dpr;
    // Scaled as QPixmap::scaled does it, through the pixmap's image.
    job->helper = helper_threads::start([j = job.get(), source = image_->toImage()] {
        // Works on a QImage, taken beforehand on the calling thread, since a QPixmap belongs to
        // the GUI thread.
        j->result = source.scaled(j->target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    });
    // False makes resizeEvent scale the image itself.
    if (job->helper == 0) return false;
    job_ = std::move(job);
    scaled_ = QPixmap();
    return true;
}

void Picture::take_scaled() {
    if (!job_) return;
    helper_threads::join(job_->helper);
    // The image, ratio or size may have changed since the job started; a stale result is dropped
    // and scaled again.
    const bool fits = job_->from == image_ && job_->dpr == devicePixelRatioF() &&
                      job_->target == QSize(width(), height()) * job_->dpr;
    if (fits) {
        scaled_ = QPixmap::fromImage(std::move(job_->result));
        scaled_.setDevicePixelRatio(job_->dpr);
    }
    job_.reset();
    if (!fits) rescale();
}

void Picture::rescale() {
    job_.reset();
    if (!image_ || image_->isNull() || width() <= 0 || height() <= 0) {
        scaled_ = QPixmap();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    scaled_ = image_->scaled(QSize(width(), height()) * dpr, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    // At ratio 2 a 100 px square gets up to 200 device pixels, which this makes draw as 100.
    scaled_.setDevicePixelRatio(dpr);
}

void Picture::paintEvent(QPaintEvent*) {
    painted_ = true;
    take_scaled();
    if (scaled_.isNull()) return;
    QPainter p(this);
    const QSizeF s = scaled_.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), scaled_);
}

}  // namespace brassvale
