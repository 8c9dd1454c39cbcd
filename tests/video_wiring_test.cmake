# The video driver's wiring tests stand in for the modules around it: the
# message sending, the desktop handle, the window manager's colour notice
# and the mouse's presence are replaced by spies at link time.
target_link_options(${name} PRIVATE
  "LINKER:--wrap=SendMessage"
  "LINKER:--wrap=GetDesktopWindow"
  "LINKER:--wrap=_ZN5tavix2wm20NotifySysColorChangeEi"
  "LINKER:--wrap=_ZN5tavix5input12MousePresentEv")
