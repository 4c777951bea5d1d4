/* A read-only disc made of a folder, mounted through FUSE, for the end-to-end tests:
 *
 *   fusedisc <folder> <mount point> [--delay-ms N] [-f] [other FUSE options]
 *
 * Every look-up, open and read waits N milliseconds first, as a slow disc or stick does.
 * SIGUSR1 takes the medium out: from then on every request fails with an I/O error, as the
 * kernel reports for a removed stick or disc, while the mount stays until it is unmounted.
 * The kernel's page cache is not used for file data (direct_io off, but no keep_cache),
 * so pages a program has not read yet must come from here. */
#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fuse.h>

static char g_root[PATH_MAX];
static long g_delay_ms = 0;
static volatile sig_atomic_t g_ejected = 0;

static void on_eject(int sig)
{
    (void)sig;
    g_ejected = 1;
}

static int slow(void)
{
    if (g_ejected)
        return -EIO;
    if (g_delay_ms > 0) {
        struct timespec ts = {g_delay_ms / 1000, (g_delay_ms % 1000) * 1000000L};
        nanosleep(&ts, NULL);
    }
    return g_ejected ? -EIO : 0;
}

static int full_path(char *out, const char *path)
{
    return snprintf(out, PATH_MAX, "%s%s", g_root, path) < PATH_MAX ? 0 : -ENAMETOOLONG;
}

static int d_getattr(const char *path, struct stat *st, struct fuse_file_info *fi)
{
    (void)fi;
    char p[PATH_MAX];
    int r = slow();
    if (r || (r = full_path(p, path)))
        return r;
    if (lstat(p, st) != 0)
        return -errno;
    st->st_mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
    return 0;
}

static int d_readdir(const char *path, void *buf, fuse_fill_dir_t fill, off_t off, struct fuse_file_info *fi,
                     enum fuse_readdir_flags flags)
{
    (void)off;
    (void)fi;
    (void)flags;
    char p[PATH_MAX];
    int r = slow();
    if (r || (r = full_path(p, path)))
        return r;
    DIR *d = opendir(p);
    if (!d)
        return -errno;
    struct dirent *e;
    while ((e = readdir(d)) != NULL)
        fill(buf, e->d_name, NULL, 0, 0);
    closedir(d);
    return 0;
}

static int d_open(const char *path, struct fuse_file_info *fi)
{
    char p[PATH_MAX];
    int r = slow();
    if (r || (r = full_path(p, path)))
        return r;
    if ((fi->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    int fd = open(p, O_RDONLY);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int d_read(const char *path, char *buf, size_t size, off_t off, struct fuse_file_info *fi)
{
    (void)path;
    int r = slow();
    if (r)
        return r;
    ssize_t n = pread((int)fi->fh, buf, size, off);
    return n < 0 ? -errno : (int)n;
}

static int d_release(const char *path, struct fuse_file_info *fi)
{
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int d_readlink(const char *path, char *buf, size_t size)
{
    char p[PATH_MAX];
    int r = slow();
    if (r || (r = full_path(p, path)))
        return r;
    ssize_t n = readlink(p, buf, size - 1);
    if (n < 0)
        return -errno;
    buf[n] = '\0';
    return 0;
}

static void *d_init(struct fuse_conn_info *conn, struct fuse_config *cfg)
{
    (void)conn;
    cfg->kernel_cache = 0;
    cfg->entry_timeout = cfg->attr_timeout = cfg->negative_timeout = 1.0;
    return NULL;
}

static const struct fuse_operations ops = {
    .getattr = d_getattr,
    .readlink = d_readlink,
    .open = d_open,
    .read = d_read,
    .release = d_release,
    .readdir = d_readdir,
    .init = d_init,
};

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s <folder> <mount point> [--delay-ms N] [FUSE options]\n", argv[0]);
        return 2;
    }
    if (!realpath(argv[1], g_root)) {
        perror(argv[1]);
        return 2;
    }
    char *fargv[64];
    int fargc = 0;
    fargv[fargc++] = argv[0];
    fargv[fargc++] = argv[2];
    fargv[fargc++] = "-o";
    fargv[fargc++] = "ro,fsname=fusedisc,allow_other";
    for (int i = 3; i < argc && fargc < 62; ++i) {
        if (strcmp(argv[i], "--delay-ms") == 0 && i + 1 < argc)
            g_delay_ms = atol(argv[++i]);
        else
            fargv[fargc++] = argv[i];
    }
    fargv[fargc] = NULL;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_eject;
    sigaction(SIGUSR1, &sa, NULL);
    return fuse_main(fargc, fargv, &ops, NULL);
}
