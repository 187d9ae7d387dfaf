// message service: to come
