#include "platform/backingstore.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace lum {

BackingStoreWarmUp::BackingStoreWarmUp(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    window->winId();
    QBackingStore *store = window->backingStore();
    if (!store)
        return;
    // The same size the first paint asks for, so that it keeps this buffer.
    store->resize(window->size());
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto *image = static_cast<const QImage *>(device);
    const auto begin = reinterpret_cast<uintptr_t>(image->constBits());
    if (!begin || image->sizeInBytes() <= 0)
        return;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = begin & ~(page - 1);
    const uintptr_t to = (begin + uintptr_t(image->sizeInBytes()) + page - 1) & ~(page - 1);
    // Providing pages writable without writing them: safe beside a paint that has begun, and
    // harmless should the buffer be replaced meanwhile (the call then fails).
    m_thread = std::thread([from, to] { madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE); });
}

BackingStoreWarmUp::~BackingStoreWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace lum
