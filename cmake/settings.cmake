# The program's settings, fixed at build time. The defaults are the real outside services; the run script
# points them at the loopback stand-in in tools/.
set(PRODUCT_TITLE "百度关键字商机采集器" CACHE STRING "Caption of the main window")
set(PUBLISHER_NAME "Varnholt" CACHE STRING
    "Publisher named by the packages, the installer and the Windows version information")
set(KEYWORD_SERVICE_HOST "shangji.baidu.com" CACHE STRING "Host (and optional :port) of the keyword service")
set(PUBLISHER_SITE_URL "http://www.vhsoft.cn" CACHE STRING "Scheme and host of the publisher's site")
set(QQ_SERVICE_URL "http://wpa.qq.com" CACHE STRING "Scheme and host of QQ's contact-link service")
set(SUPPORT_QQ_1 "800188" CACHE STRING "QQ number behind the first header QQ button")
set(SUPPORT_QQ_2 "800199" CACHE STRING "QQ number behind the second header QQ button")
set(SUPPORT_QQ_CAPTION "800188" CACHE STRING "Support QQ number shown as text")
set(SUPPORT_EMAIL "kf@vhsoft.cn" CACHE STRING "E-mail address of the About window's e-mail link")
set(ABOUT_SITE_ADDRESS "http://vhsoft.cn" CACHE STRING "Web address of the About window's site link")
set(ABOUT_QQ_ADDRESS "${QQ_SERVICE_URL}/msgrd?v=3&uin=${SUPPORT_QQ_CAPTION}" CACHE STRING
    "Web address of the About window's QQ link")
