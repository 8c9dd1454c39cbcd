# The presenter against libvterm: the full-redraw oracle reads its screens
# through the pty harness's terminal (Debian package libvterm-dev).
tavix_use_pty_harness(${name})
