#include "screen/art/icons.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <system_error>

#include "game/game.h"
#include "screen/tabs/map_icons.h"

namespace brassvale {

namespace {

// Pictures with transparency are PNGs; an opaque one may be a JPEG.
constexpr std::array<const char*, 2> SUFFIXES = {".png", ".jpg"};

}  // namespace

Icons::~Icons() {
    _stop_helper();
}

std::vector<std::string> Icons::names() {
    std::vector<std::string> out;
    auto add = [&out](std::string_view name) {
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end())
            out.emplace_back(name);
    };
    for (std::string_view n : {"c_gold", "c_runestone", "c_gem", "hero_anvil", "bg_forge",
                               "g_contract", "g_trophy", "e_gemvein", "e_caravan"})
        add(n);
    for (const auto& [site, image] : MAP_ICONS)
        add(image);
    for (const BuildingDef& b : Game::BUILDINGS)
        add(b.icon);
    for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES)
        add(u.icon);
    for (const HammerDef& h : Game::HAMMERS)
        add(h.icon);
    for (const ArtifactDef& a : Game::ARTIFACTS)
        add(a.icon);
    for (const SkillBranch& s : Game::SKILLS)
        add(s.icon);
    for (const RunePerkDef& p : Game::RUNE_PERKS)
        add(p.icon);
    return out;
}

void Icons::load(const QString& folder) {
    _stop_helper();
    icons_.clear();
    for (const std::string& name : names()) {
        for (const char* suffix : SUFFIXES) {
            const QString path = folder + "/" + QString::fromStdString(name) + suffix;
            if (!QFile::exists(path)) continue;
            icons_.emplace(name, Entry{path, std::nullopt});
            break;
        }
    }
}

QImage Icons::_read(const QString& path, QSize cover) {
    // Read as what its suffix says, without asking every image plugin whether it knows the
    // format: that would load them all (GIF, ICO ...) for the first PNG.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    if (cover.isValid()) {
        const QSize full = reader.size();
        if (full.isEmpty()) return {};
        reader.setScaledSize(full.scaled(cover, Qt::KeepAspectRatioByExpanding));
    }
    QImage image = reader.read();
    // The pixmap's own format, so that turning it into one on the screen's thread is no work;
    // the same conversion QPixmap::fromImage would make.
    if (image.format() == QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

void Icons::prefetch(const std::vector<Wanted>& pictures) {
    _stop_helper();
    std::vector<Job> jobs;
    for (const Wanted& soon : pictures) {
        const auto it = icons_.find(soon.name);
        if (it == icons_.end() || it->second.pixmap ||
            (soon.cover.isValid() && soon.cover.isEmpty()))
            continue;
        jobs.push_back(Job{soon.name, it->second.path, soon.cover, Job::WAITING, {}});
    }
    if (jobs.empty()) return;
    jobs_ = std::move(jobs);
    stopping_ = false;
    try {
        helper_ = std::thread([this] { _run_jobs(); });
    } catch (const std::system_error&) {
        // No thread to be had: every picture is decoded when asked for, as without a prefetch.
        jobs_.clear();
    }
}

void Icons::_run_jobs() {
    std::unique_lock lock(jobs_mutex_);
    for (Job& job : jobs_) {
        if (stopping_) break;
        if (job.state != Job::WAITING) continue;
        job.state = Job::READING;
        const QString path = job.path;
        const QSize cover = job.cover;
        lock.unlock();
        QImage image = _read(path, cover);
        lock.lock();
        // The screen may have given up on it meanwhile (it wanted another size).
        if (job.state != Job::READING) continue;
        job.image = std::move(image);
        job.state = Job::READ;
        job_read_.notify_all();
    }
}

void Icons::_stop_helper() const {
    if (helper_.joinable()) {
        {
            const std::lock_guard lock(jobs_mutex_);
            stopping_ = true;
        }
        helper_.join();
    }
    jobs_.clear();
}

std::optional<QImage> Icons::_take(std::string_view name, QSize cover) const {
    std::unique_lock lock(jobs_mutex_);
    std::optional<QImage> out;
    for (Job& job : jobs_) {
        if (job.name != name || job.state == Job::TAKEN) continue;
        if (job.cover != cover) {
            // Read for another size than is asked for now: of no more use.
            job.image = QImage();
        } else if (job.state != Job::WAITING) {
            job_read_.wait(lock, [&job] { return job.state == Job::READ; });
            out = std::move(job.image);
        }
        // A waiting job is not reached yet: the caller decodes it now, and the helper skips it.
        job.state = Job::TAKEN;
    }
    const bool all_taken =
        std::all_of(jobs_.begin(), jobs_.end(), [](const Job& j) { return j.state == Job::TAKEN; });
    lock.unlock();
    // Every job is over: the helper is finishing, and its thread goes.
    if (all_taken) _stop_helper();
    return out;
}

const QPixmap* Icons::icon(std::string_view name) const {
    const auto it = icons_.find(name);
    if (it == icons_.end()) return nullptr;
    Entry& e = it->second;
    if (!e.pixmap) {
        std::optional<QImage> image = _take(name, QSize());
        e.pixmap = QPixmap::fromImage(image ? std::move(*image) : _read(e.path, QSize()));
    }
    return e.pixmap->isNull() ? nullptr : &*e.pixmap;
}

QPixmap Icons::covering(std::string_view name, QSize want) const {
    const auto it = icons_.find(name);
    if (it == icons_.end() || want.isEmpty()) return {};
    Entry& e = it->second;
    if (e.pixmap) {
        if (e.pixmap->isNull()) return {};
        return e.pixmap->scaled(want, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    }
    std::optional<QImage> image = _take(name, want);
    QPixmap out = QPixmap::fromImage(image ? std::move(*image) : _read(e.path, want));
    // An unreadable picture is remembered as such, so it is not read again on every paint.
    if (out.isNull()) e.pixmap = QPixmap();
    return out;
}

}  // namespace brassvale
